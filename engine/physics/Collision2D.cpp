/*
 * Gives checked access to a collision record's points and finds the other party's object through
 * its body or collider.
 */
#include "engine/physics/Collision2D.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {

const ContactPoint2D& Collision2D::GetContact(int index) const {
  // The limit is contactCount, not the array's size: with 2 contacts, index 2 throws although the
  // array has 8 slots.
  if (index < 0 || index >= contactCount)
    throw std::out_of_range("contact " + std::to_string(index) + " of " + std::to_string(contactCount));
  return points[static_cast<size_t>(index)];
}

GameObject* Collision2D::gameObject() const {
  if (Rigidbody2D* body = rigidbody.get()) return body->gameObject();
  if (Collider2D* c = collider.get()) return c->gameObject();
  // Both references are empty; transform() passes this null on.
  return nullptr;
}

Transform* Collision2D::transform() const {
  GameObject* go = gameObject();
  return go ? go->transform() : nullptr;
}

}  // namespace Engine
