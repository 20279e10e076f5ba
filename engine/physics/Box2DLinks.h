#pragma once
#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

#include "engine/core/Vector2.h"

namespace Engine {

class Collider2D;

// Engine internal: the ways between our types and Box2D's.
inline Collider2D* ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}
inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 ToVec(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace Engine
