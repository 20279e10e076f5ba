/*
 * Maps a font style to a file name and looks for it folder by folder, the first match winning.
 * Nothing is remembered between calls except the custom folder list, so each lookup goes to the
 * disk and sees newly installed fonts.
 */
#include "engine/ui/FontLocator.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Resources.h"

namespace Engine {

namespace {
std::vector<std::filesystem::path>& Custom() {
  static std::vector<std::filesystem::path> dirs;
  return dirs;
}

std::filesystem::path FindFile(const char* file) {
  // With an error code, a folder that is missing or cannot be read counts as a miss and does not
  // throw.
  std::error_code ec;
  for (const auto& dir : FontLocator::SearchDirectories()) {
    auto path = dir / file;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}
}  // namespace

const char* FontLocator::FileName(FontStyle style) {
  switch (style) {
    case FontStyle::Bold: return "DejaVuSans-Bold.ttf";
    case FontStyle::Italic: return "DejaVuSans-Oblique.ttf";
    case FontStyle::BoldAndItalic: return "DejaVuSans-BoldOblique.ttf";
    default: return "DejaVuSans.ttf";
  }
}

std::vector<std::filesystem::path> FontLocator::SearchDirectories() {
  // A custom list replaces everything below, the environment variable included.
  if (!Custom().empty()) return Custom();
  std::vector<std::filesystem::path> dirs;
  if (const char* env = std::getenv("TUMBLEROAD_FONT_DIR"); env && *env) dirs.emplace_back(env);
  dirs.push_back(Resources::root() / "Fonts");
  for (const char* d : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                        "/usr/share/fonts/truetype", "/usr/local/share/fonts", "/Library/Fonts",
                        "/System/Library/Fonts/Supplemental", "C:/Windows/Fonts"})
    dirs.emplace_back(d);
  if (const char* home = std::getenv("HOME"); home && *home) {
    dirs.push_back(std::filesystem::path(home) / ".local/share/fonts");
    dirs.push_back(std::filesystem::path(home) / "Library/Fonts");
  }
  return dirs;
}

// Affects later lookups only; fonts that FontCache has already opened stay in use until its Clear.
void FontLocator::SetSearchDirectories(std::vector<std::filesystem::path> directories) {
  Custom() = std::move(directories);
}

// Searches the usual folders, custom ones included, and then the CJK packages' own.
std::filesystem::path FontLocator::FindFallback() {
  std::vector<std::filesystem::path> dirs = SearchDirectories();
  for (const char* d : {"/usr/share/fonts/truetype/droid", "/usr/share/fonts-droid-fallback/truetype",
                        "/usr/share/fonts/truetype/wqy", "/usr/share/fonts/wenquanyi/wqy-microhei"})
    dirs.emplace_back(d);
  std::error_code ec;
  // The file is the outer loop, so its order outranks the folders': DroidSansFallbackFull.ttf in
  // the last folder beats DroidSansFallback.ttf in the first.
  for (const char* file : {"DroidSansFallbackFull.ttf", "DroidSansFallback.ttf", "wqy-microhei.ttc"})
    for (const auto& dir : dirs)
      if (std::filesystem::is_regular_file(dir / file, ec)) return dir / file;
  return {};
}

bool FontLocator::HasOwnFace(FontStyle style) { return !FindFile(FileName(style)).empty(); }

std::filesystem::path FontLocator::Find(FontStyle style) {
  auto own = FindFile(FileName(style));
  // For Normal a second search would only look for the same file again.
  if (!own.empty() || style == FontStyle::Normal) return own;
  return FindFile(FileName(FontStyle::Normal));
}

}  // namespace Engine
