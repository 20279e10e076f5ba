/*
 * Opens SDL_ttf fonts on demand and keeps them in two maps, one by style and size, one by size for
 * the fallback face. Failures are stored as null entries, so a missing font costs one search per
 * key and not one per request. SDL_ttf is started by the first lookup that misses the maps. Clear
 * empties both maps and moves the generation on.
 */
#include "engine/ui/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/ui/FontLocator.h"

namespace Engine {

namespace {
struct State {
  std::map<std::pair<int, int>, TTF_Font*> fonts;
  bool initialised = false;
  bool failed = false;
  bool reported = false;
  std::map<int, TTF_Font*> fallback;
  bool fallbackReported = false;
  // At exit: fonts hold FreeType memory that leak checkers would report.
  ~State() {
    // Fonts must be closed before TTF_Quit, which is why it comes last.
    for (auto& [key, font] : fonts)
      if (font) TTF_CloseFont(font);
    for (auto& [key, font] : fallback)
      if (font) TTF_CloseFont(font);
    if (initialised) TTF_Quit();
  }
};

State& state() {
  static State s;
  return s;
}

bool Init() {
  State& s = state();
  if (s.initialised) return true;
  if (s.failed) return false;
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    Debug::LogError(std::string("Text cannot be drawn: SDL_ttf did not start (") + TTF_GetError() + ")");
    // A failed start is final: later calls return at once, and Clear does not reset it.
    s.failed = true;
    return false;
  }
  s.initialised = true;
  return true;
}
}  // namespace

TTF_Font* FontCache::Get(FontStyle style, int pixelSize) {
  // Clamped before the key is made, so sizes 0 and -5 share the entry for 1.
  pixelSize = std::clamp(pixelSize, 1, 1000);
  State& s = state();
  auto key = std::make_pair(static_cast<int>(style), pixelSize);
  // A stored null counts as found and is returned as it is, until Clear drops it.
  if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
  if (!Init()) return nullptr;
  const auto path = FontLocator::Find(style);
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.string().c_str(), pixelSize);
  if (!font) {
    if (!s.reported)
      Debug::LogError(path.empty() ? std::string("No UI font found (") + FontLocator::FileName(FontStyle::Normal) +
                                         "); texts are measured roughly and not drawn"
                                   : "Could not open the UI font " + path.string() + ": " + TTF_GetError());
    s.reported = true;
    s.fonts[key] = nullptr;
    return nullptr;
  }
  if (!FontLocator::HasOwnFace(style)) {
    // Only the regular face was found: let SDL_ttf fake the style.
    int flags = (IsBold(style) ? TTF_STYLE_BOLD : 0) | (IsItalic(style) ? TTF_STYLE_ITALIC : 0);
    TTF_SetFontStyle(font, flags);
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  s.fonts[key] = font;
  return font;
}

bool FontCache::Available() { return Get(FontStyle::Normal, 16) != nullptr; }

TTF_Font* FontCache::Fallback(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 1000);
  State& s = state();
  if (auto it = s.fallback.find(pixelSize); it != s.fallback.end()) return it->second;
  if (!Init()) return nullptr;
  const auto path = FontLocator::FindFallback();
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.string().c_str(), pixelSize);
  // The null is stored below for this size; the flag keeps other sizes from repeating the warning.
  if (!font && !s.fallbackReported) {
    Debug::LogWarning("No CJK fallback font (fonts-droid-fallback or fonts-wqy-microhei); Chinese text shows boxes");
    s.fallbackReported = true;
  }
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  s.fallback[pixelSize] = font;
  return font;
}

TTF_Font* FontCache::ForCodepoint(TTF_Font* primary, std::uint32_t codepoint, int pixelSize) {
  // ASCII stays with the primary font without a glyph lookup, which also avoids opening the
  // fallback for plain Latin text.
  if (codepoint < 0x80 || !primary || TTF_GlyphIsProvided32(primary, codepoint)) return primary;
  TTF_Font* fallback = Fallback(pixelSize);
  return fallback && TTF_GlyphIsProvided32(fallback, codepoint) ? fallback : primary;
}

namespace {
std::uint64_t g_fontGeneration = 0;
}  // namespace

std::uint64_t FontCache::generation() { return g_fontGeneration; }

// Every font pointer handed out earlier dangles after this, so callers must fetch theirs again; a
// changed generation tells them. Resetting the reported flags lets a font that is still missing be
// logged once more.
void FontCache::Clear() {
  ++g_fontGeneration;
  State& s = state();
  for (auto& [key, font] : s.fonts)
    if (font) TTF_CloseFont(font);
  s.fonts.clear();
  s.reported = false;
  for (auto& [key, font] : s.fallback)
    if (font) TTF_CloseFont(font);
  s.fallback.clear();
  s.fallbackReported = false;
}

}  // namespace Engine
