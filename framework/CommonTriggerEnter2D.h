#pragma once
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider2D.h"
#include "framework/ContactRelay.h"
#include "framework/MulticastCallback.h"
#include "framework/OnTriggerEnter2DEvent.h"

namespace GameCore {

// Passes on each collider that enters it (this object's 2D trigger), when its object
// is on a layer of `_triggerMask`: first the wired event, then the code listeners with
// that collider.
class CommonTriggerEnter2D : public ContactRelayOf<CommonTriggerEnter2D, RelayKind::TriggerEnter> {
 public:
  Engine::LayerMask _triggerMask;
  GameCore::OnTriggerEnter2DEvent _onTriggerEnter2DEvent;
  MulticastCallback<Engine::Collider2D&> OnTriggerEnter2DEvent;

  static constexpr auto kMask = &CommonTriggerEnter2D::_triggerMask;
  static constexpr auto kEvent = &CommonTriggerEnter2D::_onTriggerEnter2DEvent;
  static constexpr auto kListeners = &CommonTriggerEnter2D::OnTriggerEnter2DEvent;
  static constexpr const char* kMaskField = "_triggerMask";
  static constexpr const char* kEventField = "_onTriggerEnter2DEvent";
};

}  // namespace GameCore
