/*
 * Holds what the collider kinds share: reacting to changed settings, answering queries from the
 * Box2D fixtures, and joining and leaving the physics world. While the collider is registered, a
 * change of shape goes through ShapeChanged to the world, which rebuilds it; before that, the
 * setters just store values. The queries read fixtures_ and body_, and body_ is followed only when
 * there are fixtures.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <box2d/box2d.h>
#include <box2d/b2_distance.h>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Box2DLinks.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
  if (offset == offset_) return;
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetSharedMaterial(PhysicsMaterial2D* material) {
  // The material is kept even while unregistered. A registered collider has it applied by the
  // world, without asking for a rebuild.
  material_ = material;
  if (registered_)
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->ApplyMaterial(*this);
}

float Collider2D::friction() const {
  PhysicsMaterial2D* m = material_.get();
  return m ? m->friction() : PhysicsMaterial2D::kDefaultFriction;
}

float Collider2D::bounciness() const {
  PhysicsMaterial2D* m = material_.get();
  return m ? m->bounciness() : 0.0f;
}

void Collider2D::SetDensity(float density) {
  // Cleaning up comes before the comparison, so that equal stored values count as no change: -3
  // becomes 0, and NaN or infinity becomes 1.
  density = std::isfinite(density) ? std::max(density, 0.0f) : 1.0f;
  if (density == density_) return;
  density_ = density;
  if (rb_ && isAttached()) rb_->ApplyMass();
}

void Collider2D::ShapeChanged() {
  if (!registered_) return;
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->RebuildCollider(*this);
}

Bounds2D Collider2D::bounds() const {
  const float z = transform()->position().z;
  if (fixtures_.empty()) return {{transform()->position().x, transform()->position().y, z}, {}};
  b2AABB box;
  box.lowerBound.SetZero();
  box.upperBound.SetZero();
  bool first = true;
  for (const b2Fixture* f : fixtures_) {
    const b2Shape* shape = f->GetShape();
    for (int32 i = 0; i < shape->GetChildCount(); ++i) {
      b2AABB child;
      shape->ComputeAABB(&child, body_->GetTransform(), i);
      // The first child replaces the zero box. Combining with it would stretch the bounds to the
      // world origin: a circle of radius 1 at (5, 5) would span 0 to 6 instead of 4 to 6.
      if (first) {
        box = child;
        first = false;
      } else {
        box.Combine(child);
      }
    }
  }
  return Bounds2D::FromMinMax({box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}, z);
}

Vector2 Collider2D::ClosestPoint(Vector2 position) const {
  // Without fixtures the loops do nothing and the given position comes back.
  float best = std::numeric_limits<float>::infinity();
  Vector2 result = position;
  const b2Vec2 p(position.x, position.y);
  for (const b2Fixture* f : fixtures_) {
    const b2Shape* shape = f->GetShape();
    for (int32 i = 0; i < shape->GetChildCount(); ++i) {
      b2DistanceInput input;
      input.proxyA.Set(shape, i);
      // The point is a one-vertex shape already in world space, hence its zero radius and identity
      // transform.
      input.proxyB.Set(&p, 1, 0.0f);
      input.transformA = body_->GetTransform();
      input.transformB.SetIdentity();
      // Counts the shape's radius, so that a circle is measured from its edge and not from its
      // centre.
      input.useRadii = true;
      b2SimplexCache cache;
      // A zero count marks the cache as empty; b2Distance would otherwise start from its
      // uninitialised contents.
      cache.count = 0;
      b2DistanceOutput out;
      b2Distance(&out, &cache, &input);
      if (out.distance <= 0) return position;  // inside
      if (out.distance < best) {
        best = out.distance;
        result = {out.pointA.x, out.pointA.y};
      }
    }
  }
  return result;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  for (const b2Fixture* f : fixtures_)
    if (f->TestPoint({point.x, point.y})) return true;
  return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
  if (fixtures_.empty() || other.fixtures_.empty()) return false;
  // Walk the contacts of a moving body rather than the shared static one when we can.
  const Collider2D& walker = rb_ || !other.rb_ ? *this : other;
  const Collider2D& target = &walker == this ? other : *this;
  // The list covers the whole body, which may carry other colliders, so both ends are compared, in
  // either order.
  for (const b2ContactEdge* e = walker.body_->GetContactList(); e; e = e->next) {
    const b2Contact* c = e->contact;
    if (!c->IsTouching()) continue;
    const Collider2D* a = ColliderOf(c->GetFixtureA());
    const Collider2D* b = ColliderOf(c->GetFixtureB());
    if ((a == &walker && b == &target) || (a == &target && b == &walker)) return true;
  }
  return false;
}

bool Collider2D::IsTouchingLayers(LayerMask mask) const {
  if (fixtures_.empty()) return false;
  for (const b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
    const b2Contact* c = e->contact;
    if (!c->IsTouching()) continue;
    const Collider2D* a = ColliderOf(c->GetFixtureA());
    const Collider2D* b = ColliderOf(c->GetFixtureB());
    // Null when the contact belongs to another collider on the same body.
    const Collider2D* other = a == this ? b : b == this ? a : nullptr;
    if (other && mask.Contains(other->gameObject()->layer())) return true;
  }
  return false;
}

void Collider2D::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  // No rebuild is requested here. The box and circle colliders do it after reading their own
  // fields, so a single rebuild covers both sets.
  fields("isTrigger", isTrigger_)("offset", offset_)("sharedMaterial", material_)("density", density_)(
      "usedByEffector", usedByEffector_);
}

void Collider2D::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider2D::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveCollider(*this);
}

}  // namespace Engine
