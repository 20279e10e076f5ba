#pragma once
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider2D.h"
#include "framework/ContactRelay.h"
#include "framework/MulticastCallback.h"
#include "framework/OnTriggerStay2DEvent.h"

namespace GameCore {

// Passes on each collider that stays in it, each physics step (this object's 2D trigger), when its object
// is on a layer of `_triggerMask`: first the wired event, then the code listeners with
// that collider.
class CommonTriggerStay2D : public ContactRelayOf<CommonTriggerStay2D, RelayKind::TriggerStay> {
 public:
  Engine::LayerMask _triggerMask;
  GameCore::OnTriggerStay2DEvent _onTriggerStay2DEvent;
  MulticastCallback<Engine::Collider2D&> OnTriggerStayEvent;

  static constexpr auto kMask = &CommonTriggerStay2D::_triggerMask;
  static constexpr auto kEvent = &CommonTriggerStay2D::_onTriggerStay2DEvent;
  static constexpr auto kListeners = &CommonTriggerStay2D::OnTriggerStayEvent;
  static constexpr const char* kMaskField = "_triggerMask";
  static constexpr const char* kEventField = "_onTriggerStay2DEvent";
};

}  // namespace GameCore
