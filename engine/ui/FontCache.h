#pragma once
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
  // Closes every font; the next Get opens them again (after the search folders change).
  static void Clear();
};

}  // namespace Engine
