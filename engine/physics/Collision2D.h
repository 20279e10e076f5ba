#pragma once
#include <array>
#include <span>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics/ContactPoint2D.h"

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

// A contact record handed to OnCollisionEnter2D/Stay2D/Exit2D. As in the old engine,
// `collider` is the other party's collider and `otherCollider` the receiver's own.
// Enter records carry the velocities from before the impact and the impulses of the
// step that made it; Exit records have no points.
struct Collision2D {
  Ref<Collider2D> collider;
  Ref<Collider2D> otherCollider;
  Ref<Rigidbody2D> rigidbody;       // the other party's body; null for a static collider
  Ref<Rigidbody2D> otherRigidbody;  // the receiver's body
  // The other party's linear velocity minus the receiver's.
  Vector2 relativeVelocity;
  int contactCount = 0;
  std::array<ContactPoint2D, 8> points;

  // Throws std::out_of_range outside [0, contactCount).
  const ContactPoint2D& GetContact(int index) const;
  std::span<const ContactPoint2D> contacts() const {
    return {points.data(), static_cast<size_t>(contactCount < 0 ? 0 : contactCount)};
  }
  // The other party's object: its body's object when it has a body, else its collider's.
  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace Engine
