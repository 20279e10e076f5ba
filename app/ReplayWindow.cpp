/*
 * Ties recording and films to the window's frame loop. The game's hooks and PlayRun() only leave
 * requests in flags or pending_; AfterFrame() acts on them once the recorder has run, so a film
 * does not start or stop inside a button's callback. A film goes from Play(), through a wait if an
 * old scene must unload first, to StartLevel(), then is followed each frame until Stop(). film_ is
 * set for that whole stretch, the wait included.
 */
#include "app/ReplayWindow.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/ReplayMode.h"
#include "level/LevelManager.h"
#include "screens/UIPanel_EnelessSettle.h"
#include "screens/UIPanel_GameFail.h"
#include "screens/UIPanel_GameSucceeded.h"
#include "framework/GameSceneManager.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UIPanel_Main.h"
#include "screens/UIPanel_SelectCar.h"
#include "screens/UPanel_SelectLv.h"
#include "level/LevelController.h"
#include "engine/core/GameObject.h"
#include "ui/GameUIManager.h"
#include "ui/UIMsg.h"

namespace {

void CloseResultScreens() {
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  if (!ui) return;
  ui->ClosePanel<GameCode::UIPanel_GameSucceeded>();
  ui->ClosePanel<GameCode::UIPanel_GameFail>();
  ui->ClosePanel<GameCode::UIPanel_EnelessSettle>();
}

}  // namespace

// The hooks capture this object, so they must be replaced before it goes; the destructor does
// that.
ReplayWindow::ReplayWindow() {
  GameCode::ReplayMode::Host host;
  host.canReplay = [this] { return CanReplay(); };
  host.play = [this] {
    // Copies the run, so the recorder still has it and the same run can be played again.
    if (CanReplay()) pending_ = recorder_.LastRun();
  };
  host.leave = [this] { leaveAsked_ = true; };
  host.finished = [this] { finishAsked_ = true; };
  GameCode::ReplayMode::SetHost(std::move(host));
}

ReplayWindow::~ReplayWindow() {
  // Ending the film hands back pedals, ads and time scale, which destroying it alone would not.
  if (film_) film_->End();
  GameCode::ReplayMode::SetHost({});
}

bool ReplayWindow::CanReplay() const {
  // The run just finished, on the level its result screen shows.
  const std::optional<Replay>& run = recorder_.LastRun();
  if (film_ || !run) return false;
  const GameCode::LevelManager* levels = GameCore::Game::LevelManager();
  const ::GameManager* manager = GameCore::Game::GameManager();
  if (!levels || !manager) return false;
  const bool endless = manager->LevelMode == GameCode::E_LevelMode::Endless;
  // CurLoadLevel() counts from 0 and the run from 1: run 3 matches a loaded level of 2.
  return run->mode == (endless ? "endless" : "level") && run->number == levels->CurLoadLevel() + 1;
}

bool ReplayWindow::GameUp() {
  if (!GameCore::Game::IsReady() || !GameCore::Game::LevelManager()) return false;
  // A level counts once it has loaded and plays (a first launch starts one at once).
  if (GameCode::LevelController::Instance()) {
    // While a level controller exists the menu is not asked: the current scene must be loaded and
    // in battle or guide state.
    const ::GameManager* manager = GameCore::Game::GameManager();
    const GameCore::GameSceneManager* scenes = GameCore::Game::SceneManager();
    return manager && scenes && scenes->IsLoadScene(scenes->CurrentSceneName()) &&
           (manager->GameState == GameCode::E_GameState::GameState_Battle ||
            manager->GameState == GameCode::E_GameState::GameState_Guid);
  }
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  GameCore::UIBasePanel* menu = ui ? ui->FindInstance(typeid(GameCode::UIPanel_Main)) : nullptr;
  // The menu panel can exist while hidden, so finding it is not enough.
  return menu && menu->gameObject()->activeInHierarchy();
}

void ReplayWindow::BeforeFrame() {
  if (film_) film_->BeforeFrame();
}

void ReplayWindow::AfterFrame() {
  // Runs before Stop() can end replay mode, so the film's last frame is still seen as a film and
  // not recorded.
  recorder_.AfterFrame();
  if (film_ && waitingForUnload_) {
    if (!unloaded_) return;
    waitingForUnload_ = unloaded_ = false;
    film_->StartLevel();
  } else if (film_) {
    film_->AfterFrame();
    // Leaving wins when both were asked in one frame: Stop() then gets false.
    if (leaveAsked_ || finishAsked_ || film_->Over()) Stop(!leaveAsked_);
  } else if (pending_) {
    // A film asked for at launch waits for the game to be up: its menu, or a level.
    if (!GameUp()) return;
    Play(std::move(*pending_));
  }
  // Moving the run out leaves the optional engaged, so without this reset Play() would run again
  // after the film with an emptied run. The early returns above skip it, which is how a launch
  // request survives until the game is up.
  pending_.reset();
  leaveAsked_ = finishAsked_ = false;
}

void ReplayWindow::Play(Replay run) {
  film_.emplace(std::move(run));
  CloseResultScreens();
  // A film asked for from the menus leaves them, as the garage's start does.
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) {
    ui->ClosePanel<GameCode::UIPanel_Main>();
    ui->ClosePanel<GameCode::UPanel_SelectLv>();
    ui->ClosePanel<GameCode::UIPanel_SelectCar>();
  }
  // Must come before the unload below, while the old level's car can still be noted.
  film_->Begin();
  Engine::Time::SetTimeScale(1);
  // The level played last goes first, so the film's level loads as a fresh one, as its
  // recording did.
  GameCore::GameSceneManager* scenes = GameCore::Game::SceneManager();
  if (scenes && scenes->IsLoadScene(scenes->CurrentSceneName())) {
    if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->ClosePanel<GameCode::UIPanel_Battle>();
    // The callback only sets a flag, so even if it ran at once the level would start from a later
    // AfterFrame().
    waitingForUnload_ = true;
    scenes->UnLoadSceneAsync(scenes->CurrentSceneName(), [this] { unloaded_ = true; });
    return;
  }
  film_->StartLevel();
}

void ReplayWindow::Stop(bool finished) {
  // Copied out first, as the check lives inside film_ and goes with it.
  lastCheck_ = film_->check();
  const bool matched = lastCheck_->Matched();
  const std::optional<int> mismatch = lastCheck_->FirstMismatch();
  film_->End();
  film_.reset();
  CloseResultScreens();
  // Comes after End(), which may have put back the scale saved at a hold.
  Engine::Time::SetTimeScale(1);
  GameCore::Game::ExitLevle();
  // A film left early says so even if a hash had already differed.
  if (!finished)
    lastToast_ = kOverLeft;
  else if (matched)
    lastToast_ = kOverMatched;
  else
    lastToast_ = "Replay over. " + GameCode::ReplayMode::MismatchText(mismatch.value_or(0));
  GameCore::UIMsg::ShowToast(lastToast_, 3);
  Engine::Debug::Log(lastToast_);
}
