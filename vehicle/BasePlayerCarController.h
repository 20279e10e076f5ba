#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/physics/JointMotor2D.h"

namespace Engine {
class Rigidbody2D;
class WheelJoint2D;
}  // namespace Engine

namespace GameCode {

class PlayerCarEffectController;
class PlayerCarHarmController;
class PlayerCarInfo;
class PlayerCarModeController;
class PlayerCarStateController;
class PlayerCarStuntController;

// What every car controller shares: the two wheel joints with working copies of their
// motors, the car's components, and the driving force given to both motors.
class BasePlayerCarController : public Engine::Behaviour {
 public:
  Engine::Rigidbody2D* RB() const { return _rb.get(); }
  PlayerCarModeController* ModeControler() const { return _modeControler.get(); }
  PlayerCarEffectController* EffectControler() const { return _effectControler.get(); }
  PlayerCarInfo* CarInfo() const { return _carInfo.get(); }
  PlayerCarStateController* CarState() const { return _stateControler.get(); }
  PlayerCarHarmController* HarmController() const { return _harmController.get(); }
  PlayerCarStuntController* StuntController() const { return _stuntController.get(); }
  Engine::WheelJoint2D* FrontWheel() const { return _fWheel.get(); }
  Engine::WheelJoint2D* BackWheel() const { return _bWheel.get(); }
  // The maximum torque both wheel motors get.
  float CurDrivingForce() const { return _curSpeed; }
  // The length of the body's velocity.
  float Speed() const;
  // The body's physics angle in degrees, in [0, 360), and as a rotation. The transform
  // may show an interpolated pose for drawing; driving works on the physics one.
  float BodyAngle() const;
  Engine::Quaternion BodyRotation() const;

  void Awake() override;
  void Start() override {}
  void Update() override {}
  virtual void UpdateCarCenterOfMass() {}
  void Describe(Engine::Fields& fields) override;

 protected:
  void SetCurDrivingForce(float force) { _curSpeed = force; }
  // Writes the working copies back to their joints.
  void WriteMotors();

  Engine::Ref<Engine::WheelJoint2D> _fWheel;
  Engine::Ref<Engine::WheelJoint2D> _bWheel;
  Engine::JointMotor2D _fMotor;
  Engine::JointMotor2D _bMotor;
  Engine::Ref<PlayerCarModeController> _modeControler;
  Engine::Ref<PlayerCarEffectController> _effectControler;
  Engine::Ref<PlayerCarStateController> _stateControler;
  Engine::Ref<PlayerCarHarmController> _harmController;
  Engine::Ref<PlayerCarInfo> _carInfo;
  Engine::Ref<Engine::Rigidbody2D> _rb;
  Engine::Ref<PlayerCarStuntController> _stuntController;
  float _curSpeed = 0;
};

}  // namespace GameCode
