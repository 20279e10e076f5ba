/*
 * Listens for the car's HP loss event while waiting, then slows the game to a tenth and rings the
 * HP bar. A confirm repairs the car and completes the step. Listen keeps the event registration
 * paired across waiting, showing and disabling.
 */
#include "tutorial/Guid_HPDeduction.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "game/Game.h"
#include "game/Profile.h"
#include "screens/UIPanel_Battle.h"
#include "ui/GameUIManager.h"
#include "ui/UIPanelRegistry.h"
#include "vehicle/PlayerCarController.h"

namespace GameCode {

REGISTER_UI_PANEL(Guid_HPDeduction, "GameCode.Guid_HPDeduction", GameCore::UILayer::Mask);

void Guid_HPDeduction::Listen(bool on) {
  // Repeated calls with the same value do nothing, so a new wait on a later level start does not
  // register twice. Without an event bus the flag stays as it was, and a later call can try again.
  if (on == _listening) return;
  GameCore::EventSystem* bus = GameCore::Game::EventSystem();
  if (!bus) return;
  const auto callback = GameCore::EventCallback::Bind(this, &Guid_HPDeduction::OnHpDeduction);
  if (on)
    bus->Register(EventKey::PlayerCarData::PlayerHpDeduction, callback);
  else
    bus->UnRegister(EventKey::PlayerCarData::PlayerHpDeduction, callback);
  _listening = on;
}

void Guid_HPDeduction::OnWaitBegins() { Listen(true); }

void Guid_HPDeduction::OnDisable() {
  // The callback is bound to this object, so it must be gone before the panel is.
  Listen(false);
  BaseGuid::OnDisable();
}

void Guid_HPDeduction::OnHpDeduction(GameCore::IBaseEventData* data) {
  // Payload: full HP, current HP, HP lost. The first loss makes the step ready.
  auto* hp = dynamic_cast<GameCore::EventData<float, float, float>*>(data);
  // Current HP is compared with full HP: 90 of 100 makes the step ready, 100 of 100 does not.
  if (hp && hp->value1 != hp->value0) Ready();
}

bool Guid_HPDeduction::TargetRect(Engine::Rect& screenRect) const {
  UIPanel_Battle* hud = Battle();
  Engine::Image* fill = hud ? hud->HpImage() : nullptr;
  // The whole bar: the fill's frame.
  Engine::Transform* bar = fill ? fill->transform()->parent() : nullptr;
  auto* rt = dynamic_cast<Engine::RectTransform*>(bar);
  if (!rt) return false;
  screenRect = rt->worldRect();
  return true;
}

void Guid_HPDeduction::StartGuid() {
  BaseGuid::StartGuid();
  SetTimeScale(0.1f);
  StartPulse();
  SetGameState(E_GameState::GameState_Guid);
  // The step is showing now, so further losses need not make it ready again.
  Listen(false);
  ShowParts(true);
}

void Guid_HPDeduction::ProceedUpdate() {
  if (!ConfirmPressed()) return;
  StopPulse();
  // The repair comes before completion, so play resumes with the car already recovered.
  if (PlayerCarController* car = Car()) car->RecoverCar();
  CompleteGuid();
}

void Guid_HPDeduction::CompleteGuid() {
  BaseGuid::CompleteGuid();
  FinishInLevel();
}

void Guid_HPDeduction::ClearFlag() {
  if (Profile* profile = GameCore::Game::Profile()) profile->HpGuidSucceed();
}

void Guid_HPDeduction::ClosePanelSelf() {
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->ClosePanel<Guid_HPDeduction>(5);
}

}  // namespace GameCode
