/*
 * Runs a state machine over the car's contact flags. Relays set the flags whenever contacts
 * change, and Update tests them against the states reachable from the current one, making at most
 * one change per frame; if no test holds, the state stays. Enhanced works differently: an event
 * from the bus starts it from whatever state the car is in, the flags are ignored meanwhile, and a
 * countdown ends it in Default.
 */
#include "vehicle/PlayerCarStateController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/Message.h"
#include "framework/SceneEventMethods.h"
#include "game/Game.h"
#include "vehicle/CarEnterStuntStateData.h"
#include "vehicle/PlayerCarController.h"

namespace GameCode {

REGISTER_COMPONENT(PlayerCarStateController, "GameCode.PlayerCarStateController");
// The template's contact relays on the wheels and the body zones set the flags.
REGISTER_EVENT_METHOD(PlayerCarStateController, "GameCode.PlayerCarStateController", ForwardWheelIsGround);
REGISTER_EVENT_METHOD(PlayerCarStateController, "GameCode.PlayerCarStateController", BackWheelIsGround);
REGISTER_EVENT_METHOD(PlayerCarStateController, "GameCode.PlayerCarStateController", CarHeadIsCollider);
REGISTER_EVENT_METHOD(PlayerCarStateController, "GameCode.PlayerCarStateController", CarTopIsCollider);
REGISTER_EVENT_METHOD(PlayerCarStateController, "GameCode.PlayerCarStateController", CarTailIsCollider);

void PlayerCarStateController::Awake() { _controller = GetComponent<PlayerCarController>(); }

void PlayerCarStateController::Start() {
  // Without a bus the handler isn't hooked, and _registered stays false so that OnDestroy has
  // nothing to undo.
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem()) {
    bus->Register(EventKey::PlayerCarData::PlayerCerEnterEnhanceState,
                  GameCore::EventCallback::Bind(this, &PlayerCarStateController::EnterEnhancedState));
    _registered = true;
  }
}

void PlayerCarStateController::OnDestroy() {
  if (!_registered) return;
  // A handler left on the bus would point at a destroyed component. The callback is bound from the
  // same object and method as in Start so that it matches.
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem())
    bus->UnRegister(EventKey::PlayerCarData::PlayerCerEnterEnhanceState,
                    GameCore::EventCallback::Bind(this, &PlayerCarStateController::EnterEnhancedState));
  _registered = false;
}

void PlayerCarStateController::EnterEnhancedState(GameCore::IBaseEventData* data) {
  // The cast gives null for a null pointer as well as for another payload type, and either event
  // is ignored.
  auto* payload = dynamic_cast<GameCore::EventData<CarEnterStuntStateData>*>(data);
  if (!payload) return;
  const CarEnterStuntStateData& stunt = payload->value0;
  // A stunt that arrives during another replaces the remaining time instead of adding to it.
  // Without state data the duration is 0, and the next Update returns the car to Default.
  _enhancedDuration = stunt.enhancedStateData ? stunt.enhancedStateData->EnhancedStateDuration : 0;
  SetState(CarState::Enhanced);
  // Assigned outside SetState, which returns early if the car is already enhanced. The value isn't
  // cleared when the boost ends, so it describes the present only while State() is Enhanced.
  _enhancedState = stunt.enhancedState;
}

void PlayerCarStateController::SetState(CarState state) {
  // Keeps the log to real changes of state.
  if (state == _state) return;
  _state = state;
  GameCore::Message::Log(std::string("State_") + ToString(state));
}

bool PlayerCarStateController::TiltPasses() const {
  // The physics pose: the transform may show one between two steps for drawing.
  PlayerCarController* car = _controller.get();
  // On the [0, 360) scale 10 fails, 20 passes and 350 passes too; exactly 15 fails.
  return (car ? car->BodyAngle() : transform()->eulerZ()) > 15.0f;
}

float PlayerCarStateController::Speed() const {
  PlayerCarController* car = _controller.get();
  // With no controller the speed counts as 0, which rules out both single-wheel states.
  return car ? car->Speed() : 0.0f;
}

bool PlayerCarStateController::IsForwardOverturn() const {
  PlayerCarController* car = _controller.get();
  // Without a controller neither overturn flag is seen, so an airborne car can count as FloatAir
  // but not as Overturn.
  return car && car->IsForwardOverturn();
}

bool PlayerCarStateController::IsBackOverturn() const {
  PlayerCarController* car = _controller.get();
  return car && car->IsBackOverturn();
}

bool PlayerCarStateController::IsDefaultStat() const { return _fWheelIsGround && _bWheelIsGround; }

bool PlayerCarStateController::IsSingleWheelByFrontState() const {
  // One wheel down isn't enough: the car must also tilt and move. If it doesn't, none of the state
  // tests holds and Update leaves the state as it was.
  return _fWheelIsGround && !_bWheelIsGround && TiltPasses() && Speed() > 0;
}

bool PlayerCarStateController::IsSingleWheelByBackState() const {
  return _bWheelIsGround && !_fWheelIsGround && TiltPasses() && Speed() > 0;
}

bool PlayerCarStateController::IsFloatAirState() const {
  // Differs from IsOverturnState only in the overturn flags: with no wheel and no zone touching,
  // exactly one of the two holds.
  return !ZoneTouches() && NoWheelDown() && !IsForwardOverturn() && !IsBackOverturn();
}

bool PlayerCarStateController::IsOverturnState() const {
  return !ZoneTouches() && NoWheelDown() && (IsForwardOverturn() || IsBackOverturn());
}

// A zone contact counts only while both wheels are off the ground.
bool PlayerCarStateController::IsUnusualState() const { return ZoneTouches() && NoWheelDown(); }

void PlayerCarStateController::Update() {
  // The tests exclude one another: Default needs two wheels down, the single-wheel states one, the
  // rest none. The order of the branches therefore doesn't affect the result.
  switch (_state) {
    case CarState::Default:
      if (IsUnusualState()) SetState(CarState::Unusual);
      else if (IsFloatAirState()) SetState(CarState::FloatAir);
      else if (IsSingleWheelByFrontState()) SetState(CarState::SingleWheel_Front);
      else if (IsSingleWheelByBackState()) SetState(CarState::SingleWheel_Back);
      break;
    case CarState::SingleWheel_Front:
    case CarState::SingleWheel_Back:
      // A swap from one wheel to the other isn't followed directly; the car has to pass through
      // another state first.
      if (IsDefaultStat()) SetState(CarState::Default);
      else if (IsFloatAirState()) SetState(CarState::FloatAir);
      else if (IsUnusualState()) SetState(CarState::Unusual);
      break;
    // Overturn is entered from here alone.
    case CarState::FloatAir:
      if (IsDefaultStat()) SetState(CarState::Default);
      else if (IsSingleWheelByFrontState()) SetState(CarState::SingleWheel_Front);
      else if (IsSingleWheelByBackState()) SetState(CarState::SingleWheel_Back);
      else if (IsUnusualState()) SetState(CarState::Unusual);
      else if (IsOverturnState()) SetState(CarState::Overturn);
      break;
    case CarState::Unusual:
      if (IsDefaultStat()) SetState(CarState::Default);
      else if (IsSingleWheelByFrontState()) SetState(CarState::SingleWheel_Front);
      else if (IsSingleWheelByBackState()) SetState(CarState::SingleWheel_Back);
      else if (IsFloatAirState()) SetState(CarState::FloatAir);
      break;
    case CarState::Overturn:
      if (IsDefaultStat()) SetState(CarState::Default);
      else if (IsSingleWheelByFrontState()) SetState(CarState::SingleWheel_Front);
      else if (IsSingleWheelByBackState()) SetState(CarState::SingleWheel_Back);
      else if (IsFloatAirState()) SetState(CarState::FloatAir);
      else if (IsUnusualState()) SetState(CarState::Unusual);
      break;
    case CarState::Enhanced:
      // A duration of 1 at frames of 0.02 lasts about 50 updates. The flags are still being set
      // during that time, so the Update after the return to Default classifies the car from
      // current contacts.
      _enhancedDuration -= Engine::Time::deltaTime();
      if (_enhancedDuration <= 0) SetState(CarState::Default);
      break;
  }
}

}  // namespace GameCode
