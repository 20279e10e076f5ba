/*
 * Pushes the dynamic bodies found inside an object's area colliders, with one shared force per
 * call. Apply first fills touched_ by asking the world for fixtures near each child shape and
 * letting AreaQuery test them exactly, and then works out the force and gives it to each body
 * collected. The effector joins the physics world in OnEnable and leaves it in OnDisable.
 */
#include "engine/physics/AreaEffector2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Box2DLinks.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

REGISTER_COMPONENT(AreaEffector2D, "Engine.AreaEffector2D");

namespace {

// Collects the dynamic bodies whose solid shapes overlap one child of an area shape.
class AreaQuery final : public b2QueryCallback {
 public:
  AreaQuery(const b2Fixture& area, int32 child, const AreaEffector2D& effector, const PhysicsWorld& world,
            std::vector<b2Body*>& touched)
      : area_(area), child_(child), effector_(effector), world_(world), touched_(touched) {}

  // Returning true keeps the query going, so a rejected fixture is skipped without ending the
  // search.
  bool ReportFixture(b2Fixture* f) override {
    b2Body* body = f->GetBody();
    if (body == area_.GetBody() || body->GetType() != b2_dynamicBody || f->IsSensor()) return true;
    // The list is shared by the queries of one Apply, so a body with several fixtures, or one
    // lying in two areas, is still pushed once.
    if (std::find(touched_.begin(), touched_.end(), body) != touched_.end()) return true;
    const Collider2D* c = ColliderOf(f);
    if (!c) return true;
    const int layer = c->gameObject()->layer();
    const bool wanted = effector_.useColliderMask() ? effector_.colliderMask().Contains(layer)
                                                     : world_.LayersCollide(effector_.gameObject()->layer(), layer);
    if (!wanted) return true;
    const b2Shape* shape = f->GetShape();
    // The query compares bounding boxes, which can overlap where the shapes themselves do not, so
    // the shapes are tested here.
    for (int32 i = 0; i < shape->GetChildCount(); ++i)
      if (b2TestOverlap(area_.GetShape(), child_, shape, i, area_.GetBody()->GetTransform(), body->GetTransform())) {
        touched_.push_back(body);
        break;
      }
    return true;
  }

 private:
  const b2Fixture& area_;
  int32 child_;
  const AreaEffector2D& effector_;
  const PhysicsWorld& world_;
  std::vector<b2Body*>& touched_;
};

}  // namespace

void AreaEffector2D::Apply(PhysicsWorld& world) {
  touched_.clear();
  for (const auto& component : gameObject()->components()) {
    auto* area = dynamic_cast<Collider2D*>(component.get());
    if (!area || !area->usedByEffector() || !area->isActiveAndEnabled()) continue;
    for (const b2Fixture* f : area->fixtures_) {
      const b2Shape* shape = f->GetShape();
      for (int32 i = 0; i < shape->GetChildCount(); ++i) {
        b2AABB box;
        shape->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
        AreaQuery query(*f, i, *this, world, touched_);
        world.world()->QueryAABB(&query, box);
      }
    }
  }
  // Leaving here also keeps random_ where it is: the sequence advances only on calls that push
  // something.
  if (touched_.empty()) return;
  float magnitude = forceMagnitude_;
  if (forceVariation_ != 0) {
    // Unsigned arithmetic wraps on overflow, which the sequence relies on. With a variation of 2
    // and u = 0.25, the magnitude changes by 2 * (0.5 - 1) = -1, the same for every body of this
    // call.
    random_ = random_ * 1664525u + 1013904223u;
    const float u = static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);  // [0, 1)
    magnitude += forceVariation_ * (2 * u - 1);
  }
  // With forceAngle 30 on an object turned by 60 degrees the force points straight up, at 90; with
  // the global angle it stays at 30.
  const float angle = (forceAngle_ + (useGlobalAngle_ ? 0.0f : transform()->eulerZ())) * Mathf::Deg2Rad;
  const b2Vec2 force(std::cos(angle) * magnitude, std::sin(angle) * magnitude);
  // The true wakes sleeping bodies, which would otherwise ignore the force.
  for (b2Body* body : touched_) body->ApplyForceToCenter(force, true);
}

void AreaEffector2D::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  unsigned int mask = colliderMask_.value();
  fields("forceAngle", forceAngle_)("forceMagnitude", forceMagnitude_)("forceVariation", forceVariation_)(
      "useGlobalAngle", useGlobalAngle_)("useColliderMask", useColliderMask_)("colliderMask", mask);
  // The mask passes through Fields as a plain integer, so a read has to be turned back into a
  // LayerMask.
  if (fields.reading()) colliderMask_ = LayerMask(mask);
}

void AreaEffector2D::OnEnable() { PhysicsWorld::Get().AddEffector(*this); }

void AreaEffector2D::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveEffector(*this);
}

}  // namespace Engine
