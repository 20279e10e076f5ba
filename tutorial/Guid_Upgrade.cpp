/*
 * Leads the player through the garage's first upgrade by laying a highlight over a control and
 * passing each tap on it to the garage's own handler. _step picks the row of guidInfo to show and
 * the garage control to ring, while _bought shuts out further taps once the purchase has been
 * passed on. OnWaitBegins resets both, StartGuid makes the step live, two calls of OnClickGuid
 * carry it forward, and a delayed CompleteGuid ends it.
 */
#include "tutorial/Guid_Upgrade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/Profile.h"
#include "screens/SelectCarUpgradePanel.h"
#include "screens/UIPanel_SelectCar.h"
#include "ui/GameUIManager.h"
#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(Guid_Upgrade, "GameCode.Guid_Upgrade", GameCore::UILayer::Mask);

void Guid_Upgrade::Awake() {
  BaseGuid::Awake();
  _button = Child<Engine::Button>("Btn_Guid/Mask");
  _message = Child<Engine::Text>("Img_Hint/Txt_Message");
  _group = gameObject()->GetComponent<Engine::CanvasGroup>();
  if (!_group) _group = gameObject()->AddComponent<Engine::CanvasGroup>();
  if (_button) _button->onClick.AddListener([this] { OnClickGuid(); });
  _selectCarPanel = Garage();
  LayOut(UpgradeStep::OpenUpgradePanel);
}

UIPanel_SelectCar* Guid_Upgrade::Garage() {
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  // A garage that exists but is hidden counts as absent, so callers get null and fall back to the
  // laid-out highlight.
  if (!ui || !ui->IsActionPanel<UIPanel_SelectCar>()) return nullptr;
  return dynamic_cast<UIPanel_SelectCar*>(ui->FindInstance(typeid(UIPanel_SelectCar)));
}

std::string Guid_Upgrade::Message() const { return _message ? _message->text.value() : ""; }

void Guid_Upgrade::SetMessage(const std::string& text) {
  if (_message) _message->text = text;
}

void Guid_Upgrade::LayOut(UpgradeStep step) {
  _step = step;
  const GuidInfo& info = guidInfo[step];
  // The table's place and size stand until the garage's control can be ringed.
  if (_mask) {
    // With both anchors on the centre point, the size delta is the plain size: the first step
    // gives a 160 by 240 highlight at (-308, 75).
    _mask->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    _mask->SetAnchoredPosition(info.maskPosition);
    _mask->SetSizeDelta(info.buttonSize);
  }
  SetMessage(info.message);
}

Engine::Button* Guid_Upgrade::Target() const {
  UIPanel_SelectCar* garage = _selectCarPanel ? _selectCarPanel.get() : Garage();
  if (!garage) return nullptr;
  if (_step == UpgradeStep::OpenUpgradePanel) return garage->PartButton(UpgradeType::Engine);
  SelectCarUpgradePanel* sheet = garage->UpgradePanel();
  return sheet ? sheet->Btn_Buy.get() : nullptr;
}

bool Guid_Upgrade::TargetRect(Engine::Rect& screenRect) const {
  Engine::Button* target = Target();
  auto* rt = target ? dynamic_cast<Engine::RectTransform*>(target->transform()) : nullptr;
  // False leaves screenRect untouched, for instance while the buy button is not yet active.
  if (!rt || !target->gameObject()->activeInHierarchy()) return false;
  screenRect = rt->worldRect();
  return true;
}

std::optional<Engine::Vector2> Guid_Upgrade::TapPoint() const {
  if (_bought || State != GuidState::Proceed || !_mask) return std::nullopt;
  // The button sits on the highlight, wherever it was laid out.
  return BaseGuid::TapPoint() ? BaseGuid::TapPoint() : std::optional<Engine::Vector2>(_mask->worldRect().center());
}

void Guid_Upgrade::OnWaitBegins() {
  _selectCarPanel = Garage();
  // A closed panel's instance is kept for a while and can be opened again, so what an earlier run
  // left behind is reset here.
  _bought = false;
  if (_group) _group->alpha = 1;
  LayOut(UpgradeStep::OpenUpgradePanel);
  // Opening the step is its moment.
  Ready();
}

void Guid_Upgrade::StartGuid() {
  State = GuidState::Proceed;
  ShowParts(true);
  // In from nothing, then the ring breathes; game time runs on.
  transform()->SetLocalScale(Engine::Vector3::zero());
  Engine::Ref<Guid_Upgrade> self(this);
  Engine::Tweens::Scale(transform(), 1, 0.5f).SetUpdate(true).OnComplete([self] {
    // Both taps can land during the half-second scale-in, so the pulse must not start after the
    // purchase has already stopped it.
    if (self && self->State == GuidState::Proceed && !self->_bought) self->StartPulse(1.08f, 0.8f);
  });
}

void Guid_Upgrade::ProceedUpdate() {
  // The highlight's button follows the highlight.
  if (_button && _mask)
    if (auto* rt = dynamic_cast<Engine::RectTransform*>(_button->transform())) rt->Stretch();
}

void Guid_Upgrade::OnClickGuid() {
  if (State != GuidState::Proceed || _bought) return;
  UIPanel_SelectCar* garage = _selectCarPanel ? _selectCarPanel.get() : Garage();
  if (_step == UpgradeStep::OpenUpgradePanel) {
    LayOut(UpgradeStep::ClickUpgrade);
    PlaceFocus();
    // The second message types itself in.
    const std::string full = guidInfo[UpgradeStep::ClickUpgrade].message;
    SetMessage("");
    if (_message) _message->supportRichText = true;
    Engine::Ref<Guid_Upgrade> self(this);
    // The tween counts from 0 to the text's length and shows that many leading characters. The
    // message has 54, so half way, at 1.5 seconds, 27 are shown: "Click the Upgrade button to".
    // The count is in bytes, so the text has to stay plain ASCII.
    Engine::Tweens::ToInt([] { return 0; },
                          [self, full](int shown) {
                            if (self) self->SetMessage(full.substr(0, static_cast<size_t>(std::max(0, shown))));
                          },
                          static_cast<int>(full.size()), kTypeSeconds)
        .SetEase(Engine::Ease::Linear)
        .SetTarget(this);
    if (garage) garage->OnClickBtn_Engine();
    return;
  }
  // Set before anything else because State stays Proceed for another kEndSeconds, during which a
  // tap would otherwise buy again.
  _bought = true;
  if (_group) _group->alpha = 0;
  StopPulse();
  if (_mask) _mask->gameObject()->SetActive(false);
  if (garage && garage->UpgradePanel()) garage->UpgradePanel()->OnClick_Buy();
  SetMessage(guidInfo[UpgradeStep::ClickUpgrade].message);
  Invoke("CompleteGuid", kEndSeconds, [this] { CompleteGuid(); });
}

void Guid_Upgrade::CompleteGuid() {
  // If the step stops proceeding during the delay, nothing is completed and the profile is left
  // alone.
  if (State != GuidState::Proceed) return;
  BaseGuid::CompleteGuid();
  _step = UpgradeStep::Complete;
  SetGameState(E_GameState::GameState_Ready);
  ClearFlag();
  ShowParts(false);
  ClosePanelSelf();
}

void Guid_Upgrade::OnDisable() {
  // Reaches the typing tween, which names this panel as its target.
  Engine::Tweens::Kill(this);
  BaseGuid::OnDisable();
}

void Guid_Upgrade::ClearFlag() {
  if (Profile* profile = GameCore::Game::Profile()) profile->UpGradeGuidSucceed();
}

void Guid_Upgrade::ClosePanelSelf() {
  // The argument is the auto-destroy time in seconds; destroying the instance is left to the
  // manager's Update.
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->ClosePanel<Guid_Upgrade>(5);
}

}  // namespace GameCode
