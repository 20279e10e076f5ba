#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace GameCode {

// The car's runtime stats, copied from the car tables for the car's id and its current
// upgrade levels when the car object is created.
class PlayerCarInfo : public Engine::Component {
 public:
  int CarID = 0;

  float CarWeight() const { return _carWeight; }
  float DamageReduction_CarHead() const { return _damageReduction_CarHead; }
  float DamageReduction_CarTop() const { return _damageReduction_CarTop; }
  float DamageReduction_CarTail() const { return _damageReduction_CarTail; }
  float MaxForwardMotorSpeed() const { return _maxForwardMotorSpeed; }
  float MaxForwardDrivingForce() const { return _maxForwardDrivingForce; }
  float PerFrameForwardDrivingForce() const { return _perFrameForwardDrivingForce; }
  float PerFrameForwardBrakingForce() const { return _perFrameForwardBrakingForce; }
  float MaxBackMotorSpeed() const { return _maxBackMotorSpeed; }
  float MaxBackDrivingForce() const { return _maxBackDrivingForce; }
  float PerFrameBackDrivingForce() const { return _perFrameBackDrivingForce; }
  float PerFrameBackBrakingForce() const { return _perFrameBackBrakingForce; }
  float FloatAirUpwardForce() const { return _floatAirUpwardForce; }
  int HP() const { return _hp; }
  float PerFrameTurnAngle_SingleWheel() const { return _perFrameTurnAngle_SingleWheel; }
  float PerFrameTurnAngle_FloatAir() const { return _perFrameTurnAngle_FloatAir; }
  float PerFrameTurnAngle_Unusual() const { return _perFrameTurnAngle_Unusual; }
  float NitrogenDurationTime() const { return _nitrogenDurationTime; }
  float NitrogenMaxTroque() const { return _nitrogenMaxTroque; }

  // In the body's local space.
  Engine::Vector3 Get_CarCenterMassPos() const { return _centerMassPos; }

  // Fills the record from the car tables; without a PlayerManager everything stays 0.
  // A missing table entry throws, leaving that property and the ones after it at 0.
  void Awake() override;
  void Describe(Engine::Fields& fields) override;

 private:
  Engine::Vector3 _centerMassPos{0, -0.25f, 0};

  float _carWeight = 0;
  float _damageReduction_CarHead = 0;
  float _damageReduction_CarTop = 0;
  float _damageReduction_CarTail = 0;
  float _maxForwardMotorSpeed = 0;
  float _maxForwardDrivingForce = 0;
  float _perFrameForwardDrivingForce = 0;
  float _perFrameForwardBrakingForce = 0;
  float _maxBackMotorSpeed = 0;
  float _maxBackDrivingForce = 0;
  float _perFrameBackDrivingForce = 0;
  float _perFrameBackBrakingForce = 0;
  float _floatAirUpwardForce = 0;
  int _hp = 0;
  float _perFrameTurnAngle_SingleWheel = 0;
  float _perFrameTurnAngle_FloatAir = 0;
  float _perFrameTurnAngle_Unusual = 0;
  float _nitrogenDurationTime = 0;
  float _nitrogenMaxTroque = 0;
};

}  // namespace GameCode
