#pragma once
#include "engine/render/Renderer.h"

namespace Engine {

// White rounded squares with soft edges, one per corner radius in pixels and renderer,
// made once and shared: panels draw them as nine slices tinted by their colour, so any
// size of rounded panel costs no rasterising.
class RoundedCornerTexture {
 public:
  // The texture is (2r + 2) pixels square: r-pixel corners around a 2-pixel solid middle.
  static TextureId Get(Renderer& renderer, int radiusPixels);
  static int TextureSize(int radiusPixels) { return 2 * radiusPixels + 2; }
  static constexpr int kMaxRadius = 256;
};

}  // namespace Engine
