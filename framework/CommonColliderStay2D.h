#pragma once
#include "engine/core/LayerMask.h"
#include "engine/physics/Collision2D.h"
#include "framework/ContactRelay.h"
#include "framework/MulticastCallback.h"
#include "framework/OnColliderStay2DEvent.h"

namespace GameCore {

// Passes on its object's 2D contacts as each one goes on, each physics step, when the other collider's
// object is on a layer of `_colliderMask`: first the wired event, then the code listeners
// with the contact record.
class CommonColliderStay2D : public ContactRelayOf<CommonColliderStay2D, RelayKind::CollisionStay> {
 public:
  Engine::LayerMask _colliderMask;
  GameCore::OnColliderStay2DEvent _colliderStay2DEvent;
  MulticastCallback<const Engine::Collision2D&> OnColliderStay2DEvent;

  static constexpr auto kMask = &CommonColliderStay2D::_colliderMask;
  static constexpr auto kEvent = &CommonColliderStay2D::_colliderStay2DEvent;
  static constexpr auto kListeners = &CommonColliderStay2D::OnColliderStay2DEvent;
  static constexpr const char* kMaskField = "_colliderMask";
  static constexpr const char* kEventField = "_colliderStay2DEvent";
};

}  // namespace GameCore
