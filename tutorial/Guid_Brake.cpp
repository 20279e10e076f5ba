/*
 * Measures how far the car has moved along x since the wait began and shows the brake step once
 * that passes a limit. The step then runs at 0.3 speed until the brake or the highlight is
 * pressed.
 */
#include "tutorial/Guid_Brake.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "game/Game.h"
#include "game/Profile.h"
#include "ui/GameUIManager.h"
#include "ui/UIPanelRegistry.h"
#include "vehicle/PlayerCarController.h"

namespace GameCode {

REGISTER_UI_PANEL(Guid_Brake, "GameCode.Guid_Brake", GameCore::UILayer::Mask);

void Guid_Brake::Describe(Engine::Fields& fields) {
  BaseGuid::Describe(fields);
  fields("_maxDistance", _maxDistance);
}

void Guid_Brake::OnWaitBegins() {
  PlayerCarController* car = Car();
  // With no car yet, the start stays unset and AwaitUpdate takes it from the first car it finds.
  _hasStart = car != nullptr;
  if (car) _startX = car->transform()->position().x;
}

void Guid_Brake::AwaitUpdate() {
  PlayerCarController* car = Car();
  if (!car) return;
  const float x = car->transform()->position().x;
  // The car of a level started after the step opened counts from where it stands.
  if (!_hasStart) {
    _hasStart = true;
    _startX = x;
  }
  // Either direction counts, and the limit itself is not enough: from a start of 5 with a limit of
  // 10, x must go above 15 or below -5.
  if (std::fabs(x - _startX) > _maxDistance) Ready();
}

void Guid_Brake::StartGuid() {
  BaseGuid::StartGuid();
  ShowParts(true);
  SetGameState(E_GameState::GameState_Guid);
  SetTimeScale(0.3f);
  StartPulse();
  WatchPedal(false);
}

void Guid_Brake::ProceedUpdate() {
  const bool pedal = PedalWentDown(false);
  if (pedal || PressedInFocus()) CompleteGuid();
}

void Guid_Brake::CompleteGuid() {
  BaseGuid::CompleteGuid();
  FinishInLevel();
}

void Guid_Brake::ClearFlag() {
  if (Profile* profile = GameCore::Game::Profile()) profile->BrakeGuidSucceed();
}

void Guid_Brake::ClosePanelSelf() {
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->ClosePanel<Guid_Brake>(5);
}

}  // namespace GameCode
