#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider2D.h"
#include "framework/MulticastCallback.h"
#include "framework/OnTriggerEnter2DEvent.h"

namespace GameCore {

// Passes on each collider that enters it (this object's 2D trigger), when its object
// is on a layer of `_triggerMask`: first the wired event, then the code listeners with
// that collider.
class CommonTriggerEnter2D : public Engine::Behaviour {
 public:
  Engine::LayerMask _triggerMask;
  GameCore::OnTriggerEnter2DEvent _onTriggerEnter2DEvent;
  MulticastCallback<Engine::Collider2D&> OnTriggerEnter2DEvent;

  void OnTriggerEnter2D(Engine::Collider2D& other) override;
  void Describe(Engine::Fields& fields) override;
};

}  // namespace GameCore
