#include "tutorial/BaseGuid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "game/Game.h"
#include "game/ReplayMode.h"
#include "game/GameManager.h"
#include "level/LevelController.h"
#include "screens/UIPanel_Battle.h"
#include "tutorial/GuidShade.h"
#include "tutorial/GuidanceManager.h"
#include "ui/GameUIManager.h"
#include "ui/SelfUIButton.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

namespace {
// Window pixels the highlight reaches past its control, and between it and the hint.
constexpr float kFocusMargin = 14;
constexpr float kHintGap = 24;
// The share of the screen height a hint keeps from the screen edges.
constexpr float kHintScreenMargin = 0.02f;
}  // namespace

void BaseGuid::Awake() {
  _selfGo = gameObject();
  _bg = Child<Engine::GameObject>("BG");
  _shade = Child<GuidShade>("BG");
  _mask = dynamic_cast<Engine::RectTransform*>(Child<Engine::Transform>(MaskPath()));
  _block = gameObject()->AddComponent<GuidShade>();
  _block->color = Engine::Color{0, 0, 0, 0};
  _block->passThrough = _shade && _shade->passThrough;
  _block->SetEnabled(false);
  _hint = dynamic_cast<Engine::RectTransform*>(Child<Engine::Transform>("Img_Hint"));
}

void BaseGuid::Open() {
  UIBasePanel::Open();
  // Opened steps show nothing until their turn.
  ShowParts(false);
  State = GuidState::Await;
  _registered = false;
  OnWaitBegins();
}

void BaseGuid::Reset() {
  Interrupt();
  OnWaitBegins();
}

void BaseGuid::Interrupt() {
  if (State == GuidState::Complete) return;
  if (State == GuidState::Proceed) {
    StopPulse();
    ShowParts(false);
    // A level ending under the step keeps its own slow motion; play goes on as it would
    // have without the step.
    const LevelController* level = LevelController::Instance();
    if (!level || !(level->IsSucceeding() || level->IsFailing())) SetTimeScale(1);
    const ::GameManager* manager = GameCore::Game::GameManager();
    if (manager && manager->GameState == E_GameState::GameState_Guid) SetGameState(E_GameState::GameState_Battle);
  }
  State = GuidState::Await;
  _registered = false;
}

void BaseGuid::OnDisable() { StopPulse(); }

bool BaseGuid::CanStart() const {
  const ::GameManager* manager = GameCore::Game::GameManager();
  return manager && manager->GameState == E_GameState::GameState_Battle;
}

std::optional<Engine::Vector2> BaseGuid::TapPoint() const {
  if (State != GuidState::Proceed || !_hasFocus) return std::nullopt;
  return _focusRect.center();
}

void BaseGuid::StartGuid() {
  State = GuidState::Proceed;
  SetTimeScale(0.1f);
}

void BaseGuid::CompleteGuid() {
  State = GuidState::Complete;
  SetTimeScale(1);
  if (GuidanceManager* guidance = GameCore::Game::GuidanceManager()) guidance->NoteCompleted(GuidType());
}

void BaseGuid::FinishInLevel() {
  StopPulse();
  ShowParts(false);
  SetGameState(E_GameState::GameState_Battle);
  MarkDone();
  ClosePanelSelf();
}

void BaseGuid::MarkDone() {
  // A step seen in a replay stays due for the player's own next run.
  if (ReplayMode::Active())
    ReplayMode::GuideDone(static_cast<int>(GuidType()));
  else
    ClearFlag();
}

void BaseGuid::WatchPedal(bool accelerator) {
  GameCore::SelfUIButton* pedal = Pedal(accelerator);
  _pedalPresses = pedal ? pedal->Presses() : 0;
}

bool BaseGuid::PedalWentDown(bool accelerator) {
  // Counted from the pedal's down events, so a tap let go within one frame counts too.
  GameCore::SelfUIButton* pedal = Pedal(accelerator);
  const unsigned long long presses = pedal ? pedal->Presses() : 0;
  const bool wentDown = presses > _pedalPresses;
  _pedalPresses = presses;
  return wentDown;
}

void BaseGuid::Ready() {
  if (_registered || State != GuidState::Await) return;
  _registered = true;
  if (GuidanceManager* guidance = GameCore::Game::GuidanceManager()) guidance->RegisterGuid(this);
}

void BaseGuid::Update() {
  if (State == GuidState::Await) {
    AwaitUpdate();
    return;
  }
  if (State != GuidState::Proceed) return;
  if (IsInLevel() && !Battle()) {
    OnLevelLeft();
    return;
  }
  // A step that hid its parts while it goes on (waiting for a smash, a flip under way)
  // has nothing on screen to place.
  if (_partsShown) PlaceFocusIfMoved();
  ProceedUpdate();
}

void BaseGuid::PlaceFocusIfMoved() {
  // What the placement is made from: the target, and where the highlight's and the
  // hint's parents sit on screen (the window was resized).
  Placement now;
  now.hasTarget = TargetRect(now.target);
  if (auto* parent = _mask ? _mask->parentRectTransform() : nullptr) {
    now.maskParent = parent->localToWorld();
    now.maskParentRect = parent->rect();
  }
  if (auto* parent = _hint ? _hint->parentRectTransform() : nullptr) {
    now.hintParent = parent->localToWorld();
    now.hintParentRect = parent->rect();
    now.hintSize = _hint->size();
  }
  if (_placed && now == *_placed) return;
  PlaceFocus();
  _placed = now;
}

void BaseGuid::ShowParts(bool shown) {
  _partsShown = shown;
  if (_bg) _bg->SetActive(shown);
  if (_block) _block->SetEnabled(shown);
  if (_mask) _mask->gameObject()->SetActive(shown);
  if (_hint) _hint->gameObject()->SetActive(shown);
  if (shown) PlaceFocus();
}

void BaseGuid::StartPulse(float scale, float halfPeriod) {
  StopPulse();
  if (!_mask) return;
  _mask->SetLocalScale(Engine::Vector3::one());
  // On real time: at a tenth of game speed a game-time pulse would look frozen.
  _pulse = Engine::Tweens::Scale(_mask.get(), scale, halfPeriod)
               .SetLoops(-1, Engine::LoopType::Yoyo)
               .SetEase(Engine::Ease::InOutQuad)
               .SetUpdate(true);
}

void BaseGuid::StopPulse() {
  _pulse.Kill();
  if (_mask) _mask->SetLocalScale(Engine::Vector3::one());
}

void BaseGuid::PlaceFocus() {
  // Placed on purpose: the next frame's check starts afresh.
  _placed.reset();
  Engine::Rect target;
  _hasFocus = TargetRect(target);
  if (!_hasFocus) {
    if (_shade) _shade->ClearHole();
    if (_block) _block->ClearHole();
    return;
  }
  _focusRect = {target.x - kFocusMargin, target.y - kFocusMargin, target.width + 2 * kFocusMargin,
                target.height + 2 * kFocusMargin};
  if (_shade) _shade->SetHole(_focusRect);
  if (_block) _block->SetHole(_focusRect);
  auto* parent = _mask ? _mask->parentRectTransform() : nullptr;
  if (_mask && parent) {
    // Centre anchors in the parent, so the placement is the rectangle itself.
    const Engine::Affine2 toLocal = parent->localToWorld().Inverse();
    const Engine::Vector2 a = toLocal.Apply({_focusRect.xMin(), _focusRect.yMin()});
    const Engine::Vector2 b = toLocal.Apply({_focusRect.xMax(), _focusRect.yMax()});
    const Engine::Rect pr = parent->rect();
    _mask->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    _mask->SetPivot({0.5f, 0.5f});
    _mask->SetSizeDelta({std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
    _mask->SetAnchoredPosition((a + b) * 0.5f - pr.center());
  }
  // The hand points in from the side that faces the middle of the screen; a hint on
  // that side keeps clear of it.
  const Engine::Rect screen = parent ? parent->worldRect() : Engine::Rect{};
  const bool fromAbove = _focusRect.center().y < screen.center().y;
  float handPixels = 0;
  if (Engine::RectTransform* hand = Hand()) {
    AimHand(hand, fromAbove);
    handPixels = hand->worldRect().height;
  }
  PlaceHint(fromAbove ? HintSide::Above : HintSide::Below, handPixels);
}

Engine::RectTransform* BaseGuid::Hand() const {
  Engine::GameObject* hand = _mask ? _mask->gameObject()->FindChild("Hand") : nullptr;
  return hand ? dynamic_cast<Engine::RectTransform*>(hand->transform()) : nullptr;
}

void BaseGuid::AimHand(Engine::RectTransform* hand, bool fromAbove) {
  if (!hand) return;
  // The finger tip is the top middle of the picture; it pokes just inside the edge.
  hand->SetPivot({0.5f, 1});
  if (fromAbove) {
    hand->SetAnchors({0.5f, 1}, {0.5f, 1});
    hand->SetAnchoredPosition({0, -12});
    hand->SetLocalEulerZ(180);
  } else {
    hand->SetAnchors({0.5f, 0}, {0.5f, 0});
    hand->SetAnchoredPosition({0, 12});
    hand->SetLocalEulerZ(0);
  }
}

void BaseGuid::PlaceHint(HintSide handSide, float handPixels) {
  auto* parent = _hint ? _hint->parentRectTransform() : nullptr;
  if (!_hint || !parent) return;
  const Engine::Affine2 toWorld = parent->localToWorld();
  const Engine::Affine2 toLocal = toWorld.Inverse();
  // The hint's size in window pixels.
  const Engine::Vector2 size = toWorld.ApplyVector(_hint->size());
  const float w = std::fabs(size.x), h = std::fabs(size.y);
  const Engine::Rect screen = parent->worldRect();
  Engine::Vector2 c = _focusRect.center();
  const float halfW = _focusRect.width / 2, halfH = _focusRect.height / 2;
  HintSide side = HintPlacement();
  float gapAbove = kHintGap, gapBelow = kHintGap;
  (handSide == HintSide::Above ? gapAbove : gapBelow) += handPixels;
  // A side with no room flips to the other one.
  if (side == HintSide::Above && c.y + halfH + gapAbove + h > screen.yMax()) side = HintSide::Below;
  if (side == HintSide::Below && c.y - halfH - gapBelow - h < screen.yMin()) side = HintSide::Above;
  if (side == HintSide::Left && c.x - halfW - kHintGap - w < screen.xMin()) side = HintSide::Right;
  if (side == HintSide::Right && c.x + halfW + kHintGap + w > screen.xMax()) side = HintSide::Left;
  switch (side) {
    case HintSide::Above: c.y += halfH + gapAbove + h / 2; break;
    case HintSide::Below: c.y -= halfH + gapBelow + h / 2; break;
    case HintSide::Left: c.x -= halfW + kHintGap + w / 2; break;
    case HintSide::Right: c.x += halfW + kHintGap + w / 2; break;
  }
  // Kept on screen whole, clear of its edges.
  const float m = screen.height * kHintScreenMargin;
  c.x = std::clamp(c.x, screen.xMin() + m + w / 2, std::max(screen.xMin() + m + w / 2, screen.xMax() - m - w / 2));
  c.y = std::clamp(c.y, screen.yMin() + m + h / 2, std::max(screen.yMin() + m + h / 2, screen.yMax() - m - h / 2));
  _hint->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  _hint->SetPivot({0.5f, 0.5f});
  _hint->SetAnchoredPosition(toLocal.Apply(c) - parent->rect().center());
}

bool BaseGuid::PressedInFocus() const {
  if (!_hasFocus) return false;
  // A replay taps where its recording was tapped, and no device does.
  if (ReplayMode::Active()) return ReplayMode::TapDue();
  // A held game (a full-screen ad over it) takes no tap: the finger was on the ad.
  if (Engine::Time::timeScale() <= 0) return false;
  for (const Engine::Pointer& p : Engine::Input::pointers())
    if (p.phase == Engine::PointerPhase::Began && _focusRect.Contains(p.position)) {
      ReplayMode::NoteTap();
      return true;
    }
  return false;
}

bool BaseGuid::ConfirmPressed() const {
  if (ReplayMode::Active()) return ReplayMode::TapDue();
  if (Engine::Time::timeScale() <= 0) return false;
  const bool pressed = PressedInFocus() || Engine::Input::GetKeyDown(Engine::KeyCode::Return) ||
                       Engine::Input::GetKeyDown(Engine::KeyCode::Space) ||
                       Engine::Input::GetControllerButtonDown(Engine::ControllerButton::A);
  if (pressed) ReplayMode::NoteTap();
  return pressed;
}

void BaseGuid::SetGameState(E_GameState state) {
  if (::GameManager* manager = GameCore::Game::GameManager()) manager->GameState = state;
}

void BaseGuid::SetTimeScale(float scale) { Engine::Time::SetTimeScale(scale); }

UIPanel_Battle* BaseGuid::Battle() {
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  if (!ui || !ui->IsActionPanel<UIPanel_Battle>()) return nullptr;
  return dynamic_cast<UIPanel_Battle*>(ui->FindInstance(typeid(UIPanel_Battle)));
}

PlayerCarController* BaseGuid::Car() {
  PlayerManager* players = GameCore::Game::PlayerManager();
  return players ? players->CurPlayerCar() : nullptr;
}

GameCore::SelfUIButton* BaseGuid::Pedal(bool accelerator) {
  UIPanel_Battle* hud = Battle();
  if (!hud) return nullptr;
  return accelerator ? hud->MotorButton() : hud->BrakeButton();
}

bool BaseGuid::PedalRect(bool accelerator, Engine::Rect& screenRect) {
  GameCore::SelfUIButton* pedal = Pedal(accelerator);
  auto* rt = pedal ? dynamic_cast<Engine::RectTransform*>(pedal->transform()) : nullptr;
  if (!rt || !pedal->gameObject()->activeInHierarchy()) return false;
  screenRect = rt->worldRect();
  return true;
}

}  // namespace GameCode
