#pragma once
#include <optional>

#include "engine/core/LayerMask.h"
#include "engine/core/Quaternion.h"
#include "tutorial/BaseGuid.h"

namespace GameCode {

// What the two flip steps share: ready high in the air, the pedal that turns the car
// highlighted, and done once the car has turned far enough or is down again.
class BaseFlipGuid : public BaseGuid {
 public:
  // World units above the ground, and degrees of turn.
  float _maxHeight = 3;
  float _maxAngle = 30;
  float _curHeight = 0;
  float _curOverturnAngle = 0;
  // The ground's layers, looked up by name once rather than every frame in the air.
  std::optional<Engine::LayerMask> _groundMask;

  void StartGuid() override;
  void CompleteGuid() override;
  void OnDisable() override;
  void Describe(Engine::Fields& fields) override;

 protected:
  // The accelerator tips the nose up (forward flip), the brake down (back flip).
  virtual bool UsesAccelerator() const = 0;
  // The extra condition of the step's moment.
  virtual bool MayBecomeReady() const { return true; }
  // Whether the turn so far finishes the step.
  virtual bool TurnedEnough() const { return _curOverturnAngle > _maxAngle; }

  bool TargetRect(Engine::Rect& screenRect) const override { return PedalRect(UsesAccelerator(), screenRect); }
  HintSide HintPlacement() const override { return UsesAccelerator() ? HintSide::Left : HintSide::Right; }
  void AwaitUpdate() override;
  void ProceedUpdate() override;
  std::optional<Engine::Vector2> TapPoint() const override;
  // Without a car the flight is over: the step ends rather than waits.
  void OnLevelLeft() override;

 private:
  static bool InTheAir(const PlayerCarController* car);
  void Press();
  void ReleasePedal();

  Engine::Quaternion _lastRotation;
  bool _pressed = false;
  // The pointer whose tap pressed the pedal for the player, while it holds it.
  bool _holdingForPlayer = false;
  int _holdPointer = 0;
};

}  // namespace GameCode
