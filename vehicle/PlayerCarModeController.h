#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Transform;
}

namespace GameCode {

class PlayerCarController;

// Holds the wheel models of the car's drawing.
class PlayerCarModeController : public Engine::Behaviour {
 public:
  Engine::Transform* FrontWheelMode() const { return _fWheelMode.get(); }
  Engine::Transform* BackWheelMode() const { return _bWheelMode.get(); }
  PlayerCarController* Controller() const { return _controller.get(); }

  // The wheel models follow their bodies by themselves, so these have nothing to do.
  void UpdateMode() {}
  void UpdateCarWheel() {}
  void Jump() {}

  void Awake() override;
  void Describe(Engine::Fields& fields) override;

 private:
  Engine::Ref<Engine::Transform> _fWheelMode;
  Engine::Ref<Engine::Transform> _bWheelMode;
  Engine::Ref<PlayerCarController> _controller;
};

}  // namespace GameCode
