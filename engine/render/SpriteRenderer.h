#pragma once
#include <array>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawable.h"

namespace Engine {

enum class SpriteDrawMode { Simple };

// Draws a sprite at its transform: the sprite's pivot at the position, turned by the z
// angle, sized sprite size x lossy scale, tinted by `color`.
class SpriteRenderer : public WorldDrawable {
 public:
  Ref<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;

  // World corners: bottom left, bottom right, top right, top left (of the unflipped sprite).
  std::array<Vector2, 4> WorldCorners() const;
  Rect bounds() const override;
  void Draw(const WorldView& view) override;
  void Describe(Fields& fields) override;

 private:
  // Culling and drawing both need the corners every frame; most sprites (scenery) never
  // move, so they are kept until the transform, an ancestor or the sprite changes.
  mutable std::array<Vector2, 4> corners_{};
  mutable Rect box_;  // enclosing corners_
  mutable unsigned long long cornersVersion_ = 0;
  mutable const Sprite* cornersSprite_ = nullptr;
  mutable bool cornersValid_ = false;
};

}  // namespace Engine
