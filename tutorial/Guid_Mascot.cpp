/*
 * Watches for a living mascot to come into the camera's view, then slows the game and rings it. A
 * confirm does not finish the step: it hides the overlay, restores full speed and listens for the
 * mascot event. That event shows a second hint, and the step completes after a delay. The state
 * stays Proceed through all of this, with _waitingForSmash and _smashed marking the phase.
 */
#include "tutorial/Guid_Mascot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "creatures/MascotController.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/Profile.h"
#include "game/ReplayMode.h"
#include "level/CameraController.h"
#include "level/LevelController.h"
#include "ui/GameUIManager.h"
#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(Guid_Mascot, "GameCode.Guid_Mascot", GameCore::UILayer::Mask);

namespace {
// The smallest highlight, in window pixels: a mascot far off still gets a ring a
// finger can tap.
constexpr float kMinFocusPixels = 110;
}  // namespace

void Guid_Mascot::Awake() {
  BaseGuid::Awake();
  _hint1 = Child<Engine::GameObject>("Img_Hint1");
  if (_hint1) _hint1->SetActive(false);
}

// Tests whether a box overlaps the band around the camera, so touching its edge is enough. If h is
// 9, the band reaches 16 units sideways: a box 2 wide still counts with its centre 17 away, since
// 17 - 1 is 16.
bool Guid_Mascot::InView(const Engine::Camera& camera, Engine::Vector3 center, Engine::Vector3 size) {
  const Engine::Vector3 eye = camera.transform()->position();
  const float h = kViewBand * camera.orthographicSize;
  // The band of a 16:9 window, whatever the window's shape: the step comes at the same
  // moment on every screen (a replay plays it where its recording did), and the band
  // still lies inside a 4:3 window's view.
  constexpr float kViewAspect = 16.0f / 9.0f;
  return std::fabs(center.y - eye.y) - size.y / 2 <= h &&
         std::fabs(center.x - eye.x) - size.x / 2 <= h * kViewAspect &&
         std::fabs(center.z - eye.z) - size.z / 2 <= camera.farClipPlane;
}

void Guid_Mascot::OnWaitBegins() {
  // Each level start: this level's camera and mascots, and a fresh look.
  LevelController* level = LevelController::Instance();
  CameraController* follow = level ? level->cameraController() : nullptr;
  _camera = follow ? follow->Camera() : nullptr;
  _mascot = nullptr;
  _waitingForSmash = false;
  _smashed = false;
  // A step left while waiting for the smash may still be registered, and an event in the new level
  // must not reach it.
  Listen(false);
  if (_hint1) _hint1->SetActive(false);
  ShowParts(false);
}

void Guid_Mascot::AwaitUpdate() {
  const ::GameManager* manager = GameCore::Game::GameManager();
  const Profile* profile = GameCore::Game::Profile();
  // In a replay, as the recorded run had it.
  const bool due = ReplayMode::Active() ? ReplayMode::GuideDue(static_cast<int>(GuidType::Mascot))
                                        : profile && profile->IsShowMascotGuid();
  // The state must be Battle, so the step does not start over another guide that has set
  // GameState_Guid.
  if (!manager || manager->GameState != E_GameState::GameState_Battle || !profile || !due) return;
  LevelController* level = LevelController::Instance();
  if (!_camera || !level) return;
  for (const Engine::Ref<MascotController>& mascot : level->LevelAllMascotController()) {
    // The first match in the level's list wins, not the nearest. The collider is needed for the
    // bounds.
    if (!mascot || mascot->IsDead() || !mascot->Collider()) continue;
    const Engine::Bounds2D bounds = mascot->Collider()->bounds();
    if (!InView(*_camera, bounds.center, bounds.size)) continue;
    _mascot = mascot.get();
    // Kept so that TargetRect still has a point to ring if the mascot or its collider goes away.
    _mascotPosition = mascot->transform()->position();
    Ready();
    return;
  }
}

bool Guid_Mascot::TargetRect(Engine::Rect& screenRect) const {
  if (!_camera) return false;
  Engine::Vector3 lo = _mascotPosition, hi = _mascotPosition;
  if (MascotController* mascot = _mascot.get(); mascot && mascot->Collider()) {
    const Engine::Bounds2D bounds = mascot->Collider()->bounds();
    lo = bounds.min();
    hi = bounds.max();
  }
  const Engine::Vector3 a = _camera->WorldToScreenPoint(lo);
  const Engine::Vector3 b = _camera->WorldToScreenPoint(hi);
  const Engine::Vector2 c{(a.x + b.x) / 2, (a.y + b.y) / 2};
  // Growth is around the centre: a mascot 40 pixels wide centred at x 500 gets a ring 110 wide,
  // from 445 to 555.
  const float w = std::max(kMinFocusPixels, std::fabs(b.x - a.x)), h = std::max(kMinFocusPixels, std::fabs(b.y - a.y));
  screenRect = {c.x - w / 2, c.y - h / 2, w, h};
  return true;
}

std::optional<Engine::Vector2> Guid_Mascot::TapPoint() const {
  // After the confirm there is nothing to tap; the step waits for the smash.
  if (_waitingForSmash) return std::nullopt;
  return BaseGuid::TapPoint();
}

void Guid_Mascot::StartGuid() {
  BaseGuid::StartGuid();
  SetTimeScale(0.1f);
  ShowParts(true);
  if (_hint1) _hint1->SetActive(false);
  SetGameState(E_GameState::GameState_Guid);
  StartPulse();
}

void Guid_Mascot::ProceedUpdate() {
  // ProceedUpdate still runs during the smash phase, so this check keeps a second confirm from
  // repeating the switch below.
  if (_waitingForSmash || !ConfirmPressed()) return;
  // Off to smash it: play runs at full speed again, with damage and the finish line
  // live while the step waits.
  _waitingForSmash = true;
  ShowParts(false);
  StopPulse();
  SetTimeScale(1);
  SetGameState(E_GameState::GameState_Battle);
  Listen(true);
}

void Guid_Mascot::OnGetMascot(GameCore::IBaseEventData*) {
  // Further mascot events must not schedule a second completion. The event's data is not looked
  // at, so any mascot counts, not just the one ringed.
  if (_smashed) return;
  _smashed = true;
  if (_hint1) _hint1->SetActive(true);
  Invoke("CompleteGuid", kPraiseSeconds, [this] { CompleteGuid(); });
}

void Guid_Mascot::Listen(bool on) {
  if (on == _listening) return;
  GameCore::EventSystem* bus = GameCore::Game::EventSystem();
  if (!bus) return;
  const auto callback = GameCore::EventCallback::Bind(this, &Guid_Mascot::OnGetMascot);
  if (on)
    bus->Register(EventKey::Game::Get_Mascot, callback);
  else
    bus->UnRegister(EventKey::Game::Get_Mascot, callback);
  _listening = on;
}

void Guid_Mascot::OnDisable() {
  // Unregisters the callback bound to this object, whichever phase the step was in.
  Listen(false);
  BaseGuid::OnDisable();
}

void Guid_Mascot::CompleteGuid() {
  // The delayed call may arrive after the step was interrupted and sent back to waiting; it must
  // not complete then.
  if (State != GuidState::Proceed) return;
  BaseGuid::CompleteGuid();
  Listen(false);
  if (_hint1) _hint1->SetActive(false);
  FinishInLevel();
}

void Guid_Mascot::ClearFlag() {
  if (Profile* profile = GameCore::Game::Profile()) profile->MascotGuidSucceed();
}

void Guid_Mascot::ClosePanelSelf() {
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->ClosePanel<Guid_Mascot>(5);
}

}  // namespace GameCode
