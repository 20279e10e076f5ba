/*
 * Charges the Jet from one unbroken ride on a single wheel, then holds the charge for a limited
 * wait until the accelerator fires it. OnUpdate runs both clocks and raises the gauge, while
 * OnMotorDown spends the charge between updates. The charged flag and the remaining wait live on
 * the stunt controller, which the Nitrogen state uses as well.
 */
#include "vehicle/CarStunt_JetState.h"

#include "engine/core/Time.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/StateMachine.h"
#include "game/Game.h"
#include "vehicle/CarStunt_DefaultState.h"
#include "vehicle/CarStunt_NitrogenState.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarInfo.h"
#include "vehicle/PlayerCarStateController.h"
#include "vehicle/PlayerCarStuntController.h"

namespace GameCode {

void CarStunt_JetState::OnCreate(GameCore::StateMachine* machine) {
  BaseCarStuntState::OnCreate(machine);
  if (!StuntController) return;
  PlayerCarController* car = Controller();
  const float weight = car && car->CarInfo() ? car->CarInfo()->CarWeight() : 0.0f;
  _enhancedStateData.EnhancedStateDuration = StuntController->JetTime();
  // The push grows with the car's weight; without a car or its info the weight is 0, and so is the
  // push.
  _enhancedStateData.EnhancedStateForce = StuntController->JetForce() * weight;
}

void CarStunt_JetState::OnEnter() {
  BaseCarStuntState::OnEnter();
  _timer = 0;
  _jetRate = 0;
  // The payload points at this state's own record, so the record has to live as long as the
  // payload may be read.
  CarEnterStuntStateData& payload = StuntController->EnhancedData().value0;
  payload.enhancedState = EnhancedState::Jet;
  payload.enhancedStateData = &_enhancedStateData;
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem()) {
    bus->Register(EventKey::UI::MotorTorque_OnClick_Down, GameCore::EventCallback::Bind(this, &CarStunt_JetState::OnMotorDown));
    _registered = true;
  }
}

CarStunt_JetState::~CarStunt_JetState() { UnhookMotorDown(); }

void CarStunt_JetState::OnExit() {
  BaseCarStuntState::OnExit();
  UnhookMotorDown();
}

void CarStunt_JetState::UnhookMotorDown() {
  // Leaving the state and destroying it both come here; the flag lets only the first of them
  // unregister.
  if (!_registered) return;
  _registered = false;
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem())
    bus->UnRegister(EventKey::UI::MotorTorque_OnClick_Down, GameCore::EventCallback::Bind(this, &CarStunt_JetState::OnMotorDown));
}

void CarStunt_JetState::OnUpdate() {
  PlayerCarStuntController& stunt = *StuntController;
  PlayerCarStateController* attitude = StateController();
  const CarState s = attitude ? attitude->State() : CarState::Default;
  const float dt = Engine::Time::deltaTime();

  if ((s == CarState::SingleWheel_Front || s == CarState::SingleWheel_Back) && !stunt.isBeginEnterEnhancedSate) {
    _timer += dt;
    // With a charge time of 2 s, 0.5 s on one wheel reads 0.25.
    _jetRate = _timer / stunt.JetDurationTime();
    if (_timer > stunt.JetDurationTime()) {
      stunt.isBeginEnterEnhancedSate = true;
      stunt.autoDisappear = stunt.JetAutoDisappear();
      _jetRate = 1;
    }
  } else if (!(s == CarState::Enhanced && attitude->EnhancedState() == EnhancedState::Jet)) {
    if (stunt.isBeginEnterEnhancedSate) {
      // The wait is shown against the charge time: 1 s left of a 2 s charge time reads 0.5.
      _jetRate = stunt.autoDisappear / stunt.JetDurationTime();
      if (stunt.autoDisappear <= 0) {
        stunt.autoDisappear = 0;
        stunt.isBeginEnterEnhancedSate = false;
        stunt.Machine()->ChangeState<CarStunt_DefaultState>();
      }
      stunt.autoDisappear -= dt;
    } else if (s == CarState::Overturn) {
      stunt.Machine()->ChangeState<CarStunt_NitrogenState>();
    } else {
      // Losing the one-wheel ride before the charge is full ends the attempt, and OnEnter restarts
      // the timer from 0.
      stunt.Machine()->ChangeState<CarStunt_DefaultState>();
    }
  }

  _progressData.JetRate = _jetRate;
  _progressData.isBeginEnterEnhancedState = stunt.isBeginEnterEnhancedSate;
  stunt.RaiseRate(EnhancedState::Jet, &_progressData);
}

void CarStunt_JetState::OnMotorDown(GameCore::IBaseEventData*) {
  PlayerCarStuntController& stunt = *StuntController;
  // A press without a charge does nothing; clearing the flag before raising makes each charge fire
  // once.
  if (!stunt.isBeginEnterEnhancedSate) return;
  stunt.isBeginEnterEnhancedSate = false;
  stunt.RaiseEnter();
  _jetRate = 0;
}

}  // namespace GameCode
