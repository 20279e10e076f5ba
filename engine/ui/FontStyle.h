/*
 * Defines the four text styles and converts between them and separate bold and italic flags.
 */
#pragma once
#include "engine/ui/EnumField.h"

namespace Engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

constexpr bool IsBold(FontStyle s) { return s == FontStyle::Bold || s == FontStyle::BoldAndItalic; }
constexpr bool IsItalic(FontStyle s) { return s == FontStyle::Italic || s == FontStyle::BoldAndItalic; }
constexpr FontStyle MakeFontStyle(bool bold, bool italic) {
  return bold ? (italic ? FontStyle::BoldAndItalic : FontStyle::Bold) : (italic ? FontStyle::Italic : FontStyle::Normal);
}

// The names must stay in the enum's order, because values are converted by position.
TR_NAMED_ENUM(FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic");

}  // namespace Engine
