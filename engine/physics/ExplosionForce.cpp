/*
 * Pushes dynamic bodies away from a point, with a force that fades linearly to nothing at the
 * radius. doExplosion stores its settings, moves the object to the point and lets a coroutine push
 * after the wait for the fixed update; a component that is not active and enabled pushes at once.
 */
#include "engine/physics/ExplosionForce.h"

#include <algorithm>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {

REGISTER_COMPONENT(ExplosionForce, "Engine.ExplosionForce");

void ExplosionForce::doExplosion(Vector2 point, float pushForce, float pushRadius, float uplift) {
  force = pushForce;
  radius = pushRadius;
  upliftModifier = uplift;
  transform()->SetPosition({point.x, point.y, transform()->position().z});
  if (isActiveAndEnabled())
    StartCoroutine(PushNextStep(point));
  else
    Push(point, force, radius, upliftModifier, layerMask);
}

// The point is this coroutine's own copy, but strength and radius are read after the wait, so they
// are whatever the fields hold by then.
Routine ExplosionForce::PushNextStep(Vector2 point) {
  co_await WaitForFixedUpdate{};
  Push(point, force, radius, upliftModifier, layerMask);
}

int ExplosionForce::Push(Vector2 point, float pushForce, float pushRadius, float uplift, LayerMask mask) {
  if (pushRadius <= 0) return 0;
  std::vector<Rigidbody2D*> bodies;
  for (Collider2D* collider : Physics2D::OverlapCircleAll(point, pushRadius, mask)) {
    Rigidbody2D* body = collider->attachedRigidbody();
    if (!body || body->bodyType() != RigidbodyType2D::Dynamic) continue;
    // A body with several colliders in the circle is pushed once.
    if (std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.push_back(body);
  }
  for (Rigidbody2D* body : bodies) {
    Vector2 away = body->worldCenterOfMass() - point;
    const float distance = away.magnitude();
    // Force 100 at distance 1 of radius 4 gives 75. A collider can reach into the circle while its
    // body's centre of mass lies outside; the clamp then makes the push zero instead of a pull.
    const float falloff = std::clamp(1 - distance / pushRadius, 0.0f, 1.0f);
    // A body right at the point goes straight up.
    away = distance > 1e-4f ? away / distance : Vector2::up();
    away.y += uplift;
    // Normalizing again after the uplift makes it tilt the direction without adding strength.
    body->AddForce(away.normalized() * (pushForce * falloff), ForceMode2D::Force);
  }
  return static_cast<int>(bodies.size());
}

void ExplosionForce::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  unsigned int mask = layerMask.value();
  fields("force", force)("radius", radius)("upliftModifier", upliftModifier)("layerMask", mask);
  if (fields.reading()) layerMask = LayerMask(mask);
}

}  // namespace Engine
