#pragma once
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider2D.h"
#include "framework/ContactRelay.h"
#include "framework/MulticastCallback.h"
#include "framework/OnTriggerExit2DEvent.h"

namespace GameCore {

// Passes on each collider that leaves it (this object's 2D trigger), when its object
// is on a layer of `_triggerMask`: first the wired event, then the code listeners with
// that collider.
class CommonTriggerExit2D : public ContactRelayOf<CommonTriggerExit2D, RelayKind::TriggerExit> {
 public:
  Engine::LayerMask _triggerMask;
  GameCore::OnTriggerExit2DEvent _onTriggerExit2DEvent;
  MulticastCallback<Engine::Collider2D&> OnTriggerExit2DEvent;

  static constexpr auto kMask = &CommonTriggerExit2D::_triggerMask;
  static constexpr auto kEvent = &CommonTriggerExit2D::_onTriggerExit2DEvent;
  static constexpr auto kListeners = &CommonTriggerExit2D::OnTriggerExit2DEvent;
  static constexpr const char* kMaskField = "_triggerMask";
  static constexpr const char* kEventField = "_onTriggerExit2DEvent";
};

}  // namespace GameCore
