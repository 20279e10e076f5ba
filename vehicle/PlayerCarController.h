#pragma once
#include "engine/core/Routine.h"
#include "framework/EventData.h"
#include "framework/EventSystem.h"
#include "vehicle/BasePlayerCarController.h"
#include "vehicle/CarEnterStuntStateData.h"

namespace GameCode {

// Drives the player's car. Each frame a held pedal ramps the driving force (and, on one
// wheel or in the air, turns the body); each physics step that force becomes the
// maximum torque of both wheel motors.
class PlayerCarController : public BasePlayerCarController {
 public:
  static constexpr float DefaultSupperStartRate = 3;
  static constexpr float DefaultkillMascotSupperRate = 3;

  bool IsClickMotorTorque() const { return _isClickMotorTorque; }
  bool IsClickBackMotorTorque() const { return _isClickBrakeTorque; }
  bool IsForwardOverturn() const { return _isForwardOverturn; }
  bool IsBackOverturn() const { return _isBackOverturn; }
  bool IskillMascot() const { return _killMascotSupperRate == DefaultkillMascotSupperRate; }
  float MoveIntensifyRate() const { return _moveIntensifyRate; }
  float SupperStartRate() const { return _supperStartRate; }
  float KillMascotSupperRate() const { return _killMascotSupperRate; }
  bool IsKeycodeRun() const { return isKeycodeRun; }

  // Stops the car when a level ends: no drive, no movement in x and y.
  void Pause();
  // Releases a paused car.
  void RecoverCar();
  // The short boost after a mascot kill.
  void killMascot();
  void ResetKillMascotRate();

  // Pedal handlers ("Stay" every held frame, "Up" once on release).
  void OnClickStay_MotorTorque(GameCore::IBaseEventData* data = nullptr);
  void OnClickUp_MotorTorque(GameCore::IBaseEventData* data = nullptr);
  void OnClickStay_BrakeTorque(GameCore::IBaseEventData* data = nullptr);
  void OnClickUp_BrakeTorque(GameCore::IBaseEventData* data = nullptr);
  // Turning the body; also called by the driving code.
  void OnClickStay_UpTurn(GameCore::IBaseEventData* data = nullptr);
  void OnClickUp_UpTurn(GameCore::IBaseEventData* data = nullptr);
  void OnClickStay_DownTurn(GameCore::IBaseEventData* data = nullptr);
  void OnClickUp_DownTurn(GameCore::IBaseEventData* data = nullptr);
  // Carries out a fired stunt.
  void EnterEnhancedSate(GameCore::IBaseEventData* data);

  // Desktop keys in place of the pedal events: D accelerates, A brakes.
  void InputKeycode();

  void Start() override;
  void Update() override;
  // Applies the driving force to the motors.
  void FixedUpdate() override;
  void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
  void OnDestroy() override;
  void UpdateCarCenterOfMass() override;
  void Describe(Engine::Fields& fields) override;

 private:
  // The super start and the mascot-kill boost show the nitrogen and super effects.
  void ShowBoost(bool show);
  bool SupperStartFlag() const;
  void CalculateMotorTorque();
  void Brake();
  void CalculateBrakeTorque();
  void Move();
  void TurnBody(bool up);
  bool CanTurn() const;
  void RegisterEvents();
  void ClearEvent();
  Engine::Routine EnhancedRoutine(EnhancedState stunt, float duration, float force);

  bool _isClickMotorTorque = false;
  bool _isClickBrakeTorque = false;
  GameCore::EventData<float, float, float> moveData;
  GameCore::EventSystem::Handle _speedEvent;  // raised every frame
  bool _lastClickIsMotorTorque = false;
  bool _isForwardOverturn = false;
  bool _isBackOverturn = false;
  float _moveIntensifyRate = 1;
  float _supperStartRate = DefaultSupperStartRate;
  float _killMascotSupperRate = 1;
  bool isKeycodeRun = false;
  bool _registered = false;
};

}  // namespace GameCode
