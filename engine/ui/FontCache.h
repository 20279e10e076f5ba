#pragma once
#include <cstdint>

#include "engine/ui/FontStyle.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine {

// Open fonts by style and pixel size, shared by every text. SDL_ttf needs no video
// driver, so headless runs measure text exactly like windowed ones.
class FontCache {
 public:
  // Null when no font file can be found or opened (logged once).
  static TTF_Font* Get(FontStyle style, int pixelSize);
  static bool Available();
  // The CJK fallback font at a pixel size; null when none is installed (logged once).
  static TTF_Font* Fallback(int pixelSize);
  // The font that draws `codepoint` best: `primary` when it has the glyph, else the
  // fallback when that has it, else `primary` (which shows its missing-glyph box).
  static TTF_Font* ForCodepoint(TTF_Font* primary, std::uint32_t codepoint, int pixelSize);
  // Closes every font; the next Get opens them again (after the search folders change).
  static void Clear();
  // Moves on with every Clear: what was measured with the old fonts is stale.
  static std::uint64_t generation();
};

}  // namespace Engine
