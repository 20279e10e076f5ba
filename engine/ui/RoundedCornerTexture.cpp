/*
 * Creates and caches one white texture per renderer and radius, with the rounded shape held in
 * alpha. A cached id is returned at once; otherwise the coverage is sampled and uploaded.
 */
#include "engine/ui/RoundedCornerTexture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace Engine {

TextureId RoundedCornerTexture::Get(Renderer& renderer, int r) {
  // Radii below 1 use the 1-pixel texture, and those above kMaxRadius share the largest.
  r = std::clamp(r, 1, kMaxRadius);
  // Keyed on the renderer's serial: a new renderer may reuse a dead one's address.
  static std::map<std::pair<std::uint64_t, int>, TextureId> cache;
  auto key = std::make_pair(renderer.serial(), r);
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  const int size = TextureSize(r);
  std::vector<std::uint32_t> pixels;
  // A renderer that draws no pixels still gets an id of the right size, with null data.
  if (renderer.drawsPixels()) {
    pixels.resize(static_cast<size_t>(size) * size);
    const float lo = static_cast<float>(r), hi = static_cast<float>(size - r);
    constexpr int kSamples = 4;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        int inside = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx) {
            const float px = x + (sx + 0.5f) / kSamples, py = y + (sy + 0.5f) / kSamples;
            // Clamping to the inner square gives the nearest corner centre; along the straight
            // sides one difference is zero, so those samples fall inside.
            const float cx = std::clamp(px, lo, hi), cy = std::clamp(py, lo, hi);
            const float dx = px - cx, dy = py - cy;
            if (dx * dx + dy * dy <= static_cast<float>(r * r)) ++inside;
          }
        // Coverage out of 16 samples: 8 inside gives 127.5, rounded to 128.
        const auto alpha = static_cast<std::uint32_t>(std::lround(255.0 * inside / (kSamples * kSamples)));
        // Straight RGBA bytes: white, with the coverage as alpha.
        pixels[static_cast<size_t>(y) * size + x] = 0x00FFFFFFu | (alpha << 24);
      }
  }
  TextureId id = renderer.CreateTexture(size, size, pixels.empty() ? nullptr : pixels.data());
  cache[key] = id;
  return id;
}

}  // namespace Engine
