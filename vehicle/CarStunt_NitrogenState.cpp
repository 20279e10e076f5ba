/*
 * Adds up how far the car turns in flight, turns the flips into a charge at touchdown, and lets
 * the accelerator fire it. OnUpdate moves through three phases: turning, waiting with a charge,
 * and touching down without one. The charged flag and the remaining wait are kept on the stunt
 * controller, shared with the Jet state.
 */
#include "vehicle/CarStunt_NitrogenState.h"

#include <climits>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/StateMachine.h"
#include "game/Game.h"
#include "vehicle/CarStunt_DefaultState.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarStateController.h"
#include "vehicle/PlayerCarStuntController.h"

namespace GameCode {

namespace {

// Degrees turned as the truncated int the flip count is taken from; a turn too large
// for an int counts as the largest one.
int WholeDegrees(float total) {
  // Floats this large are 128 apart, so 2147483520 is the last one below 2^31; casting a float
  // beyond the int range is undefined, as it is for NaN.
  if (!std::isfinite(total) || std::fabs(total) >= 2147483520.0f) return INT_MAX;
  return std::abs(static_cast<int>(total));
}

}  // namespace

void CarStunt_NitrogenState::OnEnter() {
  BaseCarStuntState::OnEnter();
  totalRotation = 0;
  _overturnCount = 0;
  _nitrogenRate = 0;
  lastRotation = Engine::Quaternion::identity();
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem()) {
    bus->Register(EventKey::UI::MotorTorque_OnClick_Down,
                  GameCore::EventCallback::Bind(this, &CarStunt_NitrogenState::OnMotorDown));
    _registered = true;
  }
  _progressData.NitrogenRate = 0;
  isCheckFloor = true;
  CarEnterStuntStateData& payload = StuntController->EnhancedData().value0;
  // As with the Jet, the payload borrows a pointer to this state's record, whose numbers are
  // filled in later, at touchdown.
  payload.enhancedState = EnhancedState::Nitrogen;
  payload.enhancedStateData = &_enhancedStateData;
}

CarStunt_NitrogenState::~CarStunt_NitrogenState() { UnhookMotorDown(); }

void CarStunt_NitrogenState::OnExit() {
  BaseCarStuntState::OnExit();
  UnhookMotorDown();
}

void CarStunt_NitrogenState::UnhookMotorDown() {
  if (!_registered) return;
  _registered = false;
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem())
    bus->UnRegister(EventKey::UI::MotorTorque_OnClick_Down, GameCore::EventCallback::Bind(this, &CarStunt_NitrogenState::OnMotorDown));
}

void CarStunt_NitrogenState::OnUpdate() {
  PlayerCarStuntController& stunt = *StuntController;
  PlayerCarStateController* attitude = StateController();
  const CarState s = attitude ? attitude->State() : CarState::Default;
  const float dt = Engine::Time::deltaTime();

  // Tested before the charge, so turning again while charged keeps adding degrees and holds the
  // countdown still.
  if (s == CarState::Overturn) {
    PlayerCarController* car = Controller();
    const Engine::Quaternion now = car ? car->BodyRotation() : stunt.transform()->rotation();
    // For unit quaternions the dot product is the cosine of half the angle between them: 0.9962
    // means 10 degrees. The absolute value is taken because q and -q are the same rotation, so the
    // angle has no sign and turning back adds up too.
    float d = std::fabs(lastRotation.x * now.x + lastRotation.y * now.y + lastRotation.z * now.z +
                        lastRotation.w * now.w);
    // Rounding can push the product just above 1, where acos gives NaN.
    if (d > 1) d = 1;
    // Above 0.999999 the turn is under about 0.16 degrees and counts as none.
    const float turned = d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * 57.29578f;
    totalRotation += turned;
    lastRotation = now;
    const int c = WholeDegrees(totalRotation);
    // Whole division: 539 degrees is one flip and 540 is two, while the gauge is already full at
    // 270 and reads 0.5 at 135.
    _overturnCount = c / 270;
    _nitrogenRate = c >= 270 ? 1.0f : std::fabs(totalRotation) / 270.0f;
  } else if (stunt.isBeginEnterEnhancedSate) {
    // The wait starts at nitrogenAutoDisappear, so this gauge runs from 1 down to 0.
    _nitrogenRate = stunt.autoDisappear / nitrogenAutoDisappear;
    if (stunt.autoDisappear <= 0) {
      stunt.autoDisappear = 0;
      stunt.Machine()->ChangeState<CarStunt_DefaultState>();
      return;  // an expired charge raises no gauge this frame
    }
    stunt.autoDisappear -= dt;
    // Checked on the first waiting frame after entry; touching with the body later leaves the
    // countdown running.
    if (isCheckFloor) {
      isCheckFloor = false;
      // Landing on the body forfeits the charge.
      if (s == CarState::Unusual) stunt.Machine()->ChangeState<CarStunt_DefaultState>();
    }
  } else if (!(s == CarState::Enhanced && attitude->EnhancedState() == EnhancedState::Nitrogen) &&
             s != CarState::FloatAir) {
    // Reached when the car is neither flying nor running its Nitrogen. Free flight with no pedal
    // held skips this branch, so the flips survive until touchdown.
    if (_overturnCount < 1) {
      stunt.Machine()->ChangeState<CarStunt_DefaultState>();
    } else {
      const int count = _overturnCount;
      // The tables are keyed by the exact flip count; a value whose table lacks that count stays
      // as it was.
      if (auto it = stunt.NitrogenTimeDict().find(count); it != stunt.NitrogenTimeDict().end())
        _enhancedStateData.EnhancedStateDuration = it->second;
      if (auto it = stunt.NitrogenRateDict().find(count); it != stunt.NitrogenRateDict().end())
        _enhancedStateData.EnhancedStateForce = it->second;
      if (auto it = stunt.NitrogenAutoDisappearDict().find(count); it != stunt.NitrogenAutoDisappearDict().end())
        nitrogenAutoDisappear = it->second;
      _enhancedStateData.OverturnCount = count;
      stunt.isBeginEnterEnhancedSate = true;
      stunt.autoDisappear = nitrogenAutoDisappear;
      // The flips are spent here, so after the Nitrogen ends a touchdown without new turning finds
      // 0 and returns to the default state.
      _overturnCount = 0;
    }
  }

  _progressData.NitrogenRate = _nitrogenRate;
  _progressData.isBeginEnterEnhancedState = stunt.isBeginEnterEnhancedSate;
  stunt.RaiseRate(EnhancedState::Nitrogen, &_progressData);
}

void CarStunt_NitrogenState::OnMotorDown(GameCore::IBaseEventData*) {
  PlayerCarStuntController& stunt = *StuntController;
  // Presses during the turn find no charge and change nothing.
  if (!stunt.isBeginEnterEnhancedSate) return;
  stunt.isBeginEnterEnhancedSate = false;
  _nitrogenRate = 0;
  stunt.RaiseEnter();
}

}  // namespace GameCode
