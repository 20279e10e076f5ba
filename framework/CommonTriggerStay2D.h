#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider2D.h"
#include "framework/MulticastCallback.h"
#include "framework/OnTriggerStay2DEvent.h"

namespace GameCore {

// Passes on each collider that stays in it, each physics step (this object's 2D trigger), when its object
// is on a layer of `_triggerMask`: first the wired event, then the code listeners with
// that collider.
class CommonTriggerStay2D : public Engine::Behaviour {
 public:
  Engine::LayerMask _triggerMask;
  GameCore::OnTriggerStay2DEvent _onTriggerStay2DEvent;
  MulticastCallback<Engine::Collider2D&> OnTriggerStayEvent;

  void OnTriggerStay2D(Engine::Collider2D& other) override;
  void Describe(Engine::Fields& fields) override;
};

}  // namespace GameCore
