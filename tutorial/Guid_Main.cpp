/*
 * Walks the player through three main menu controls, one button at a time. Each step has its own
 * template button, laid over the highlight, and its click moves to the next step. _step selects
 * the target, the hand and the visible button, so it must be set before the highlight is placed.
 * The last click closes the menu, completes the guide and starts a level.
 */
#include "tutorial/Guid_Main.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/Profile.h"
#include "screens/UIPanel_Main.h"
#include "ui/GameUIManager.h"
#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(Guid_Main, "GameCode.Guid_Main", GameCore::UILayer::Mask);

namespace {
const char* const kButtonNames[Guid_Main::kSteps] = {"Btn_MainGuid01", "Btn_MainGuid02", "Btn_MainGuid03"};
}

void Guid_Main::Awake() {
  BaseGuid::Awake();
  for (int i = 0; i < kSteps; ++i) {
    _buttons[i] = Child<Engine::Button>(kButtonNames[i]);
    if (_buttons[i]) {
      _buttons[i]->gameObject()->SetActive(false);
      _buttons[i]->onClick.AddListener([this, i] { OnClickStep(i); });
    }
  }
}

UIPanel_Main* Guid_Main::Menu() {
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  // The menu counts only while it is an active panel; otherwise Target and TargetRect report that
  // there is nothing to point at.
  if (!ui || !ui->IsActionPanel<UIPanel_Main>()) return nullptr;
  return dynamic_cast<UIPanel_Main*>(ui->FindInstance(typeid(UIPanel_Main)));
}

Engine::Button* Guid_Main::Target(int i) {
  UIPanel_Main* menu = Menu();
  if (!menu) return nullptr;
  switch (i) {
    case 0: return menu->Btn_WelfareTime(0);
    case 1: return menu->Btn_Flushed();
    default: return menu->Btn_StartGame();
  }
}

bool Guid_Main::TargetRect(Engine::Rect& screenRect) const {
  Engine::Button* target = Target(_step);
  auto* rt = target ? dynamic_cast<Engine::RectTransform*>(target->transform()) : nullptr;
  // A missing target also leaves rt null, so the first test protects the use of target in the
  // second. A hidden control gives no rectangle either.
  if (!rt || !target->gameObject()->activeInHierarchy()) return false;
  screenRect = rt->worldRect();
  return true;
}

Guid_Main::HintSide Guid_Main::HintPlacement() const {
  // Above each target: left of Play the hint would sit on the chest slots.
  return HintSide::Above;
}

Engine::RectTransform* Guid_Main::Hand() const {
  Engine::GameObject* hand = _buttons[_step] ? _buttons[_step]->gameObject()->FindChild("Hand") : nullptr;
  return hand ? dynamic_cast<Engine::RectTransform*>(hand->transform()) : nullptr;
}

void Guid_Main::StartGuid() {
  // The base StartGuid is not called, because it slows game time and this step runs in a menu. The
  // state is therefore set here, and OnClickStep ignores clicks without it.
  State = GuidState::Proceed;
  ShowParts(true);
  ShowStep(0);
  StartPulse(1.08f, 0.6f);
}

void Guid_Main::ShowStep(int i) {
  _step = i;
  for (int k = 0; k < kSteps; ++k)
    if (_buttons[k]) _buttons[k]->gameObject()->SetActive(k == i);
  // The hint panel shows the text the step's button carries.
  Engine::GameObject* from = _buttons[i] ? _buttons[i]->gameObject()->FindChild("Txt_Hint") : nullptr;
  Engine::GameObject* to = _hint ? _hint->gameObject()->FindChild("Txt_Message") : nullptr;
  auto* source = from ? from->GetComponent<Engine::Text>() : nullptr;
  auto* target = to ? to->GetComponent<Engine::Text>() : nullptr;
  if (source && target) target->text = source->text;
  // TargetRect reads the new _step here. ProceedUpdate then copies the fresh highlight to the
  // button at once, so the button does not spend a frame at its old place.
  PlaceFocus();
  ProceedUpdate();
}

void Guid_Main::ProceedUpdate() {
  // The step's button covers the highlight, so a tap there is its click.
  if (_buttons[_step] && _mask) {
    auto* rt = dynamic_cast<Engine::RectTransform*>(_buttons[_step]->transform());
    if (rt) {
      // These values are relative to the parent, so the button matches the highlight only where
      // both have the same parent rectangle.
      rt->SetAnchors(_mask->anchorMin(), _mask->anchorMax());
      rt->SetPivot(_mask->pivot());
      rt->SetSizeDelta(_mask->sizeDelta());
      rt->SetAnchoredPosition(_mask->anchoredPosition());
    }
  }
}

void Guid_Main::OnClickStep(int i) {
  // Only the button of the step now showing may advance the guide.
  if (State != GuidState::Proceed || i != _step) return;
  if (Engine::GameObject* hand = _buttons[i] ? _buttons[i]->gameObject()->FindChild("Hand") : nullptr)
    hand->SetActive(false);
  // With three steps, clicks 0 and 1 show steps 1 and 2, and click 2 falls through to the ending
  // below.
  if (i + 1 < kSteps) {
    ShowStep(i + 1);
    if (_hint) Engine::Tweens::PunchScale(_hint.get(), {0.08f, 0.08f, 0}, 0.3f).SetUpdate(true);
    return;
  }
  // The last one plays the next level.
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->ClosePanel<UIPanel_Main>();
  // Completion clears the flags before the level starts, so the new level begins with this guide
  // already done.
  CompleteGuid();
  GameCore::Game::StartLevel();
}

void Guid_Main::CompleteGuid() {
  BaseGuid::CompleteGuid();
  StopPulse();
  ShowParts(false);
  for (auto& button : _buttons)
    if (button) button->gameObject()->SetActive(false);
  ClearFlag();
  ClosePanelSelf();
}

void Guid_Main::ClearFlag() {
  if (Profile* profile = GameCore::Game::Profile()) {
    profile->MainGuidSucceed();
    profile->MainMenuGuidSucceed();
  }
}

void Guid_Main::ClosePanelSelf() {
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->ClosePanel<Guid_Main>(5);
}

}  // namespace GameCode
