#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace Engine {

class Collider2D;
class Rigidbody2D;

// The nearest hit of a ray cast; false when the ray hit nothing.
struct RaycastHit2D {
  Ref<Collider2D> collider;
  Ref<Rigidbody2D> rigidbody;  // the hit collider's body, null for a static collider
  Vector2 point;
  Vector2 normal;
  float distance = 0;  // from the ray's origin
  float fraction = 0;  // of the cast distance

  explicit operator bool() const { return static_cast<bool>(collider); }
};

}  // namespace Engine
