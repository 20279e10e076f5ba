/*
 * Builds the collider-to-body map by walking up the parents and composing each local map on the
 * outside of what is there so far.
 */
#include "engine/physics/BodySpaceMap.h"

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {
// outer after inner: (outer * inner)(p) = outer(inner(p)).
BodySpaceMap Compose(const BodySpaceMap& o, const BodySpaceMap& i) {
  return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b, o.a * i.c + o.c * i.d,
          o.b * i.c + o.d * i.d, o.a * i.tx + o.c * i.ty + o.tx, o.b * i.tx + o.d * i.ty + o.ty};
}

// A transform's local map, in the order Transform::TransformPoint applies it.
BodySpaceMap Local(const Transform* t) {
  const float rad = t->localEulerZ() * Mathf::Deg2Rad;
  const float cs = std::cos(rad), sn = std::sin(rad);
  const Vector3 s = t->localScale(), p = t->localPosition();
  // Scale, then rotation, then position: at 90 degrees and scale (2, 1), the point (1, 0) lands at
  // (0, 2) plus the position.
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
}
}  // namespace

BodySpaceMap BodySpaceMap::Between(const Transform* collider, const Transform* body) {
  BodySpaceMap m;
  for (const Transform* t = collider; t && t != body; t = t->parent()) m = Compose(Local(t), m);
  // The walk stops below the body, so its scale is still missing and goes on last.
  if (body) {
    const Vector3 s = body->lossyScale();
    m = Compose(BodySpaceMap{s.x, 0, 0, s.y, 0, 0}, m);
  }
  return m;
}

}  // namespace Engine
