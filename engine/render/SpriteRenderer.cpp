/*
 * Turns a sprite reference and a transform into one textured, tinted quad in the draw batch. The
 * four world corners are worked out from the sprite's size and pivot and cached together with
 * their enclosing box; drawing and bounds both go through that cache. Drawing then maps the
 * corners to pixels, asks the sprite for a texture of that pixel size and expresses flips in the
 * texture coordinates alone.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/WorldView.h"

namespace Engine {

REGISTER_COMPONENT(SpriteRenderer, "Engine.SpriteRenderer");

// The cache holds while the transform's version and the sprite pointer are both unchanged. box_ is
// set in the same pass, which is why bounds calls this first and then reads box_.
std::array<Vector2, 4> SpriteRenderer::WorldCorners() const {
  const Sprite* s = sprite.get();
  const unsigned long long version = transform()->version();
  if (cornersValid_ && version == cornersVersion_ && s == cornersSprite_) return corners_;
  const Vector2 size = s ? s->size() : Vector2{};
  const Vector2 pivot = s ? s->pivot() : Vector2{0.5f, 0.5f};
  // Size 2 x 4 with pivot (0.5, 0) gives x from -1 to 1 and y from 0 to 4, so the local origin is
  // the pivot.
  const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  const float x1 = x0 + size.x, y1 = y0 + size.y;
  // One walk up the parents for the frame of the transform, not one a corner.
  Vector3 frame[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  transform()->TransformPoints(frame, 3);
  const Vector2 origin = frame[0];
  const Vector2 ex = Vector2(frame[1]) - origin;
  const Vector2 ey = Vector2(frame[2]) - origin;
  auto world = [&](float x, float y) { return origin + ex * x + ey * y; };
  corners_ = {world(x0, y0), world(x1, y0), world(x1, y1), world(x0, y1)};
  box_ = Rect::Enclosing(corners_);
  cornersVersion_ = version;
  cornersSprite_ = s;
  cornersValid_ = true;
  return corners_;
}

Rect SpriteRenderer::bounds() const {
  if (!sprite) return {};
  WorldCorners();
  return box_;
}

void SpriteRenderer::Draw(const WorldView& view) {
  Sprite* s = sprite.get();
  if (!s || color.a <= 0) return;
  auto corners = WorldCorners();
  RenderVertex vertices[4];
  for (int i = 0; i < 4; ++i) vertices[i].position = view.worldToPixels.Apply(corners[static_cast<size_t>(i)]);
  // Rasterise at the size it shows on screen.
  const float pw = (vertices[1].position - vertices[0].position).magnitude();
  const float ph = (vertices[3].position - vertices[0].position).magnitude();
  if (pw < 0.01f || ph < 0.01f) return;
  const TextureId texture = s->Texture(view.renderer, std::max(1, static_cast<int>(std::lround(pw))),
                                       std::max(1, static_cast<int>(std::lround(ph))));
  if (!texture) return;
  // Texture rows run top down: v = 0 is the sprite's top edge.
  float u0 = 0, u1 = 1, v0 = 1, v1 = 0;
  // Only the texture coordinates swap, so corners, box and pivot stay as for the unflipped sprite.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int i = 0; i < 4; ++i) {
    vertices[i].color = color;
    vertices[i].uv = uv[i];
  }
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  view.batch.Add(texture, vertices, kIndices);
}

void SpriteRenderer::Describe(Fields& fields) {
  WorldDrawable::Describe(fields);
  fields("sprite", sprite)("color", color)("flipX", flipX)("flipY", flipY)("drawMode", drawMode);
}

}  // namespace Engine
