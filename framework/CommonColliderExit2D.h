#pragma once
#include "engine/core/LayerMask.h"
#include "engine/physics/Collision2D.h"
#include "framework/ContactRelay.h"
#include "framework/MulticastCallback.h"
#include "framework/OnColliderExit2DEvent.h"

namespace GameCore {

// Passes on its object's 2D contacts as each one ends, when the other collider's
// object is on a layer of `_colliderMask`: first the wired event, then the code listeners
// with the contact record.
class CommonColliderExit2D : public ContactRelayOf<CommonColliderExit2D, RelayKind::CollisionExit> {
 public:
  Engine::LayerMask _colliderMask;
  GameCore::OnColliderExit2DEvent _colliderExit2DEvent;
  MulticastCallback<const Engine::Collision2D&> OnColliderExit2DEvent;

  static constexpr auto kMask = &CommonColliderExit2D::_colliderMask;
  static constexpr auto kEvent = &CommonColliderExit2D::_colliderExit2DEvent;
  static constexpr auto kListeners = &CommonColliderExit2D::OnColliderExit2DEvent;
  static constexpr const char* kMaskField = "_colliderMask";
  static constexpr const char* kEventField = "_colliderExit2DEvent";
};

}  // namespace GameCore
