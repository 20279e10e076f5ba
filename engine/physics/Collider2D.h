#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics/BodySpaceMap.h"
#include "engine/physics/Bounds2D.h"
#include "engine/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;

namespace Engine {

class AreaEffector2D;
class Rigidbody2D;
class ShapeBuilder;

// The base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its
// object or above it, at its pose relative to that body; without one it is static.
// Shapes follow the transform's scale. Disabling the collider takes it out of the world.
class Collider2D : public Behaviour {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  PhysicsMaterial2D* sharedMaterial() const { return material_.get(); }
  void SetSharedMaterial(PhysicsMaterial2D* material);
  // From the material; the defaults without one.
  float friction() const;
  float bounciness() const;
  // Relative density: with the body's mass fixed, it only weighs the centre of mass.
  float density() const { return density_; }
  void SetDensity(float density);
  // Lets an effector on the same object use this collider as its area.
  bool usedByEffector() const { return usedByEffector_; }
  void SetUsedByEffector(bool used) { usedByEffector_ = used; }

  // The body it is part of; null for a static collider.
  Rigidbody2D* attachedRigidbody() const { return rb_; }
  // Whether its shapes are in the physics world now.
  bool isAttached() const { return !fixtures_.empty(); }
  // The world box around its shapes; empty (zero size at the transform) when detached.
  Bounds2D bounds() const;
  // The point of the collider nearest to `position`; `position` itself when inside.
  Vector2 ClosestPoint(Vector2 position) const;
  bool OverlapPoint(Vector2 point) const;
  bool IsTouching(const Collider2D& other) const;
  bool IsTouchingLayers(LayerMask mask = LayerMask()) const;
  // How many physics shapes it is made of (concave polygons become several).
  int shapeCount() const { return static_cast<int>(fixtures_.size()); }

  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // A subclass field that changes the shape calls this.
  void ShapeChanged();
  // Adds the shapes in the collider's own space (offset included).
  virtual void BuildShapes(ShapeBuilder& builder) const = 0;

 private:
  friend class PhysicsWorld;
  friend class ContactDispatcher;
  friend class AreaEffector2D;

  bool isTrigger_ = false;
  Vector2 offset_;
  Ref<PhysicsMaterial2D> material_;
  float density_ = 1;
  bool usedByEffector_ = false;

  // World bookkeeping.
  bool registered_ = false;  // between OnEnable and OnDisable
  size_t registryIndex_ = 0;
  Rigidbody2D* rb_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  Ref<PhysicsMaterial2D> materialInUse_;        // the material whose user list has us
  int layer_ = 0;                               // as the contact filter last saw it
  unsigned long long syncedVersion_ = 0;        // version below the body the shapes match
  Vector3 builtBodyScale_;                      // the body's lossy scale they were made at
  BodySpaceMap builtMap_;                       // collider space -> body space of the shapes
  bool underRect_ = false;                      // a UI rect at or above it
  const Transform* syncRoot_ = nullptr;         // the root of its tree, as of the last tree change
};

}  // namespace Engine
