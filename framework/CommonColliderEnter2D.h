#pragma once
#include "engine/core/LayerMask.h"
#include "engine/physics/Collision2D.h"
#include "framework/ContactRelay.h"
#include "framework/MulticastCallback.h"
#include "framework/OnColliderEnter2DEvent.h"

namespace GameCore {

// Passes on its object's 2D contacts as each one begins, when the other collider's
// object is on a layer of `_colliderMask`: first the wired event, then the code listeners
// with the contact record.
class CommonColliderEnter2D : public ContactRelayOf<CommonColliderEnter2D, RelayKind::CollisionEnter> {
 public:
  Engine::LayerMask _colliderMask;
  GameCore::OnColliderEnter2DEvent _colliderEnter2DEvent;
  MulticastCallback<const Engine::Collision2D&> OnColliderEnter2DEvent;

  static constexpr auto kMask = &CommonColliderEnter2D::_colliderMask;
  static constexpr auto kEvent = &CommonColliderEnter2D::_colliderEnter2DEvent;
  static constexpr auto kListeners = &CommonColliderEnter2D::OnColliderEnter2DEvent;
  static constexpr const char* kMaskField = "_colliderMask";
  static constexpr const char* kEventField = "_colliderEnter2DEvent";
};

}  // namespace GameCore
