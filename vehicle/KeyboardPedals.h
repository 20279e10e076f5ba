#pragma once
#include "engine/core/Behaviour.h"

namespace GameCode {

// The two pedals on the keyboard, for the test track and desktop play: D or Right is the
// accelerator, A or Left the brake. Raises the same bus events as the battle HUD's
// pedals: "Down" on press, "Stay" every held frame, "Up" on release.
class KeyboardPedals : public Engine::Behaviour {
 public:
  // Before the car reads its pedal flags.
  static constexpr int kExecutionOrder = -100;
  int ExecutionOrder() const override { return kExecutionOrder; }

  bool AcceleratorHeld() const { return _accelerator; }
  bool BrakeHeld() const { return _brake; }

  void Update() override;
  void OnDisable() override;

 private:
  bool _accelerator = false;
  bool _brake = false;
};

}  // namespace GameCode
