/*
 * Runs a tutorial step that waits until the car is high in the air, then slows the game and
 * highlights one pedal until the car has turned far enough or landed. BaseGuid::Update drives it:
 * AwaitUpdate calls Ready, and after StartGuid, ProceedUpdate tracks press and turn. A tap on the
 * highlight makes the HUD hold the pedal for the player, and ReleasePedal ends that hold.
 */
#include "tutorial/BaseFlipGuid.h"

#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "screens/UIPanel_Battle.h"
#include "ui/SelfUIButton.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarStateController.h"

namespace GameCode {

void BaseFlipGuid::Describe(Engine::Fields& fields) {
  BaseGuid::Describe(fields);
  fields("_maxHeight", _maxHeight)("_maxAngle", _maxAngle);
}

bool BaseFlipGuid::InTheAir(const PlayerCarController* car) {
  const PlayerCarStateController* attitude = car ? car->CarState() : nullptr;
  if (!attitude) return false;
  return attitude->State() == CarState::FloatAir || attitude->State() == CarState::Overturn;
}

void BaseFlipGuid::AwaitUpdate() {
  PlayerCarController* car = Car();
  if (!InTheAir(car) || !MayBecomeReady()) return;
  const Engine::Vector3 p = car->transform()->position();
  if (!_groundMask) _groundMask = Engine::LayerMask::GetMask({"Ground"});
  const Engine::RaycastHit2D hit = Engine::Physics2D::Raycast({p.x, p.y}, {0, -1}, 500, *_groundMask);
  // A ray that misses the ground within 500 units reads as height 0, which keeps the step waiting
  // under a positive _maxHeight.
  _curHeight = hit ? hit.distance : 0;
  if (_curHeight >= _maxHeight) Ready();
}

void BaseFlipGuid::StartGuid() {
  BaseGuid::StartGuid();
  ShowParts(true);
  // Must follow the base call, which sets 0.1.
  SetTimeScale(0.15f);
  SetGameState(E_GameState::GameState_Guid);
  StartPulse();
  _curOverturnAngle = 0;
  _pressed = false;
  if (PlayerCarController* car = Car()) _lastRotation = car->transform()->rotation();
  // Takes the current press count as baseline, so earlier presses don't count.
  WatchPedal(UsesAccelerator());
}

std::optional<Engine::Vector2> BaseFlipGuid::TapPoint() const {
  // Hiding the parts leaves the focus set, so the base would still offer a tap point.
  if (_pressed) return std::nullopt;
  return BaseGuid::TapPoint();
}

void BaseFlipGuid::OnLevelLeft() {
  if (!Car())
    CompleteGuid();
  else
    Interrupt();
}

void BaseFlipGuid::Press() {
  _pressed = true;
  ShowParts(false);
  StopPulse();
}

void BaseFlipGuid::ReleasePedal() {
  // Lets go only of a hold this step made, and makes repeated calls harmless.
  if (!_holdingForPlayer) return;
  _holdingForPlayer = false;
  if (UIPanel_Battle* hud = Battle()) hud->ReleaseController(UsesAccelerator());
}

void BaseFlipGuid::ProceedUpdate() {
  PlayerCarController* car = Car();
  // No car (the level was left mid-flight) counts as down again: the step ends rather
  // than holding the game slow with nothing to turn.
  if (!car || !InTheAir(car)) {
    CompleteGuid();
    return;
  }
  if (!_pressed) {
    if (PedalWentDown(UsesAccelerator())) {
      Press();  // a key or a controller pressed the pedal itself
    } else if (PressedInFocus()) {
      Press();
      // The tap landed on the highlight: the HUD presses the pedal for the player as
      // long as that finger stays down.
      for (const Engine::Pointer& p : Engine::Input::pointers())
        if (p.phase == Engine::PointerPhase::Began && FocusRect().Contains(p.position)) _holdPointer = p.id;
      if (UIPanel_Battle* hud = Battle()) {
        hud->OnClickController(UsesAccelerator());
        _holdingForPlayer = true;
      }
    }
  } else if (_holdingForPlayer) {
    const Engine::Pointer* p = Engine::Input::GetPointer(_holdPointer);
    // A pointer that has vanished counts as lifted.
    if (!p || p->phase == Engine::PointerPhase::Ended) ReleasePedal();
  }
  const Engine::Quaternion now = car->transform()->rotation();
  const float turned = Engine::Quaternion::Angle(_lastRotation, now);
  // Adds up frame differences, pressed or not: 12, 12 and 7 degrees make 31, past the default 30.
  // Changes under 0.01 are dropped for good, since _lastRotation still advances.
  _curOverturnAngle += turned < 0.01f ? 0 : turned;
  _lastRotation = now;
  if (TurnedEnough()) CompleteGuid();
}

void BaseFlipGuid::CompleteGuid() {
  ReleasePedal();
  BaseGuid::CompleteGuid();
  FinishInLevel();
}

void BaseFlipGuid::OnDisable() {
  ReleasePedal();
  BaseGuid::OnDisable();
}

}  // namespace GameCode
