#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collision2D.h"
#include "framework/MulticastCallback.h"
#include "framework/OnColliderExit2DEvent.h"

namespace GameCore {

// Passes on its object's 2D contacts as each one ends, when the other collider's
// object is on a layer of `_colliderMask`: first the wired event, then the code listeners
// with the contact record.
class CommonColliderExit2D : public Engine::Behaviour {
 public:
  Engine::LayerMask _colliderMask;
  GameCore::OnColliderExit2DEvent _colliderExit2DEvent;
  MulticastCallback<const Engine::Collision2D&> OnColliderExit2DEvent;

  void OnCollisionExit2D(const Engine::Collision2D& collision) override;
  void Describe(Engine::Fields& fields) override;
};

}  // namespace GameCore
