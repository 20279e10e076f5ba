#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider2D.h"
#include "framework/MulticastCallback.h"
#include "framework/OnTriggerExit2DEvent.h"

namespace GameCore {

// Passes on each collider that leaves it (this object's 2D trigger), when its object
// is on a layer of `_triggerMask`: first the wired event, then the code listeners with
// that collider.
class CommonTriggerExit2D : public Engine::Behaviour {
 public:
  Engine::LayerMask _triggerMask;
  GameCore::OnTriggerExit2DEvent _onTriggerExit2DEvent;
  MulticastCallback<Engine::Collider2D&> OnTriggerExit2DEvent;

  void OnTriggerExit2D(Engine::Collider2D& other) override;
  void Describe(Engine::Fields& fields) override;
};

}  // namespace GameCore
