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
};

}  // namespace Engine
