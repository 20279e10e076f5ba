#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"

class b2Body;

namespace Engine {

class PhysicsWorld;

// Pushes every dynamic body that overlaps the colliders of its object marked
// `usedByEffector` (usually triggers): each physics step a force of `forceMagnitude`
// at `forceAngle` degrees (relative to the object's rotation unless `useGlobalAngle`),
// once per body, at its centre of mass. Disabling the area's collider switches it off.
class AreaEffector2D final : public Behaviour {
 public:
  float forceAngle() const { return forceAngle_; }
  void SetForceAngle(float degrees) { forceAngle_ = degrees; }
  float forceMagnitude() const { return forceMagnitude_; }
  void SetForceMagnitude(float magnitude) { forceMagnitude_ = magnitude; }
  // A random part in [-variation, variation] added to the magnitude each step.
  float forceVariation() const { return forceVariation_; }
  void SetForceVariation(float variation) { forceVariation_ = variation; }
  bool useGlobalAngle() const { return useGlobalAngle_; }
  void SetUseGlobalAngle(bool global) { useGlobalAngle_ = global; }
  // With the mask on, only colliders on its layers are pushed; otherwise the layer
  // collision matrix decides.
  bool useColliderMask() const { return useColliderMask_; }
  void SetUseColliderMask(bool use) { useColliderMask_ = use; }
  LayerMask colliderMask() const { return colliderMask_; }
  void SetColliderMask(LayerMask mask) { colliderMask_ = mask; }

  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void Apply(PhysicsWorld& world);

  float forceAngle_ = 0;
  float forceMagnitude_ = 0;
  float forceVariation_ = 0;
  bool useGlobalAngle_ = false;
  bool useColliderMask_ = true;
  LayerMask colliderMask_;
  unsigned int random_ = 12345;  // own sequence, so runs repeat exactly
  std::vector<b2Body*> touched_;
};

}  // namespace Engine
