#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/FontStyle.h"

namespace Engine {

// Finds the UI font (DejaVu Sans) on this machine. Looked for, in order: the folder named
// by TUMBLEROAD_FONT_DIR, the asset folder's Fonts/, then the usual system font folders
// of Linux, macOS and Windows. A port that ships the font elsewhere sets its folders.
class FontLocator {
 public:
  // The file for a style; a missing bold or oblique face falls back to the regular one.
  // Empty when no face was found at all.
  static std::filesystem::path Find(FontStyle style);
  // Whether the file found for `style` is that style's own face (not the fallback).
  static bool HasOwnFace(FontStyle style);
  static std::vector<std::filesystem::path> SearchDirectories();
  // Replaces the folders searched (an empty list restores the defaults).
  static void SetSearchDirectories(std::vector<std::filesystem::path> directories);
  static const char* FileName(FontStyle style);
  // The CJK font for the glyphs DejaVu Sans lacks (Droid Sans Fallback or WenQuanYi
  // Micro Hei, from fonts-droid-fallback or fonts-wqy-microhei); empty when neither is here.
  static std::filesystem::path FindFallback();
};

}  // namespace Engine
