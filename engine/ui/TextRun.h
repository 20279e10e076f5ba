#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/ui/FontStyle.h"

namespace Engine {

// A stretch of text in one colour and style.
struct TextRun {
  std::string text;
  Color color;
  FontStyle style = FontStyle::Normal;
};

}  // namespace Engine
