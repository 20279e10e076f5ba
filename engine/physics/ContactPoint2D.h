#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace Engine {

class Collider2D;

// One point of a contact, seen from the object that receives the callback.
struct ContactPoint2D {
  Vector2 point;
  // Points from the other collider towards the receiver's collider.
  Vector2 normal;
  // The other party's velocity at the point minus the receiver's.
  Vector2 relativeVelocity;
  // Impulses along the normal and the tangent that the step applied here.
  float normalImpulse = 0;
  float tangentImpulse = 0;
  // Negative when the shapes overlap.
  float separation = 0;
  Ref<Collider2D> collider;       // the other party's collider
  Ref<Collider2D> otherCollider;  // the receiver's collider
};

}  // namespace Engine
