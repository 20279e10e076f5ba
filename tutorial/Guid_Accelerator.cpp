/*
 * Waits until the car's state is Default, then shows the accelerator step at 0.3 of normal speed.
 * While it shows, a new pedal press or a pointer going down in the highlight completes it, which
 * leads through FinishInLevel to the flag and the panel's closing.
 */
#include "tutorial/Guid_Accelerator.h"

#include "game/Game.h"
#include "game/Profile.h"
#include "ui/GameUIManager.h"
#include "ui/UIPanelRegistry.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarStateController.h"

namespace GameCode {

REGISTER_UI_PANEL(Guid_Accelerator, "GameCode.Guid_Accelerator", GameCore::UILayer::Mask);

void Guid_Accelerator::AwaitUpdate() {
  PlayerCarController* car = Car();
  const PlayerCarStateController* attitude = car ? car->CarState() : nullptr;
  if (attitude && attitude->State() == CarState::Default) Ready();
}

void Guid_Accelerator::StartGuid() {
  BaseGuid::StartGuid();
  ShowParts(true);
  SetGameState(E_GameState::GameState_Guid);
  SetTimeScale(0.3f);
  StartPulse();
  // The press count is noted as the step starts, so presses made before it do not complete it.
  WatchPedal(true);
}

void Guid_Accelerator::ProceedUpdate() {
  const bool pedal = PedalWentDown(true);
  if (pedal || PressedInFocus()) CompleteGuid();
}

void Guid_Accelerator::CompleteGuid() {
  BaseGuid::CompleteGuid();
  FinishInLevel();
}

void Guid_Accelerator::ClearFlag() {
  if (Profile* profile = GameCore::Game::Profile()) profile->AcceleratorGuidSucceed();
}

void Guid_Accelerator::ClosePanelSelf() {
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->ClosePanel<Guid_Accelerator>(5);
}

}  // namespace GameCode
