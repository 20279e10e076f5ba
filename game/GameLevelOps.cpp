// Game's level operations: start, restart and exit of level scenes.
#include "audio/GameAudioManager.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/GameSceneManager.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "level/LevelManager.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UPanel_SelectLv.h"
#include "ui/GameUIManager.h"

namespace GameCore {

namespace {

// Logs the error here and returns null, so each start method needs only a null test before it
// gives up.
GameCode::LevelManager* Levels() {
  GameCode::LevelManager* levels = Game::LevelManager();
  if (!levels) Message::Error("The game has no LevelManager; no level can be started");
  return levels;
}

GameSceneManager* Scenes() {
  GameSceneManager* scenes = Game::SceneManager();
  if (!scenes) Message::Error("The game has no GameSceneManager; the level scene cannot change");
  return scenes;
}

// Without a GameManager the state is not recorded, but the level flow carries on; the helpers
// below treat a missing target the same way.
void SetState(GameCode::E_GameState state) {
  if (::GameManager* manager = Game::GameManager()) manager->GameState = state;
}

void SetMode(GameCode::E_LevelMode mode) {
  if (::GameManager* manager = Game::GameManager()) manager->LevelMode = mode;
}

void OpenBattlePanel() {
  if (GameUIManager* ui = Game::UIManager()) ui->OpenPanel<GameCode::UIPanel_Battle>();
}

void PlayBGM(GameCode::BgmType type) {
  if (GameCode::GameAudioManager* audio = Game::AudioManager()) audio->PlayBGM(type);
}

void RaiseStartGame() {
  if (GameCore::EventSystem* bus = Game::EventSystem()) bus->InvokeEvent(GameCode::EventKey::Game::EnterLevel);
}

}  // namespace

// Shared by the start methods, which hand it to the level manager as the load callback. The
// caller's callback runs last, after the battle panel has been requested and the state set to
// Battle.
void Game::LevelStartSteps(const Callback& callBack) {
  OpenBattlePanel();
  PlayBGM(GameCode::BgmType::LevelBGM);
  RaiseStartGame();
  SetState(GameCode::E_GameState::GameState_Battle);
  // The starts without a callback pass an empty one, and calling an empty std::function throws
  // std::bad_function_call.
  if (callBack) callBack();
}

void Game::StartLevel() { StartLevel(Callback{}); }

void Game::StartLevel(Callback callBack) {
  SetMode(GameCode::E_LevelMode::Default);
  // The lambda holds its own copy of callBack, because the load may finish after this method has
  // returned and its parameter is gone.
  if (auto* levels = Levels()) levels->LoadCurLevel([callBack] { LevelStartSteps(callBack); });
}

void Game::StartLevel(int levelIndex, Callback callBack) {
  SetMode(GameCode::E_LevelMode::Default);
  if (auto* levels = Levels()) levels->LoadLevelByIndex(levelIndex, [callBack] { LevelStartSteps(callBack); });
}

void Game::StartLevel(int levelIndex) { StartLevel(levelIndex, Callback{}); }

void Game::StartBossLevel(int zhangjieIndex, int levelIndex) {
  SetMode(GameCode::E_LevelMode::Boss);
  if (auto* levels = Levels()) levels->LoadBossLevelByIndex(levelIndex, [] { LevelStartSteps(Callback{}); });
}

void Game::StartEndLessLevel(int ID) {
  SetMode(GameCode::E_LevelMode::Endless);
  if (auto* levels = Levels()) levels->LoadEndLessLevelByID(ID, [] { LevelStartSteps(Callback{}); });
}

void Game::StartEndLessLevel(int id, Callback callBack) {
  if (auto* levels = Levels()) levels->LoadEndLessLevelByID(id, [callBack] { LevelStartSteps(callBack); });
}

// Sets no mode, so the next level runs under the one already in force.
void Game::StartNextLevel() {
  if (auto* levels = Levels()) levels->LoadNextLevel([] { LevelStartSteps(Callback{}); });
}

void Game::ReStartLevel() {
  GameSceneManager* scenes = Scenes();
  if (!scenes) return;
  // Mode and level stay as they are, so the same run starts again. Here the state is
  // set before the event, unlike the start steps.
  scenes->ReLoadSceneAsync(
      scenes->CurrentSceneName(),
      [] {
        // These steps stand in for LevelStartSteps, and a callback given to the first start is not
        // run again.
        OpenBattlePanel();
        PlayBGM(GameCode::BgmType::LevelBGM);
        SetState(GameCode::E_GameState::GameState_Battle);
        RaiseStartGame();
      },
      true);
}

// The panels are switched first, and that needs no scene manager. Music and state wait for the
// unload callback, so until it runs GameState keeps the value the run left. LevelMode is not
// changed here.
void Game::ExitLevle() {
  if (GameUIManager* ui = Game::UIManager()) {
    ui->ClosePanel<GameCode::UIPanel_Battle>();
    ui->OpenPanel<GameCode::UPanel_SelectLv>();
  }
  GameSceneManager* scenes = Scenes();
  if (!scenes) return;
  scenes->UnLoadSceneAsync(scenes->CurrentSceneName(), [] {
    PlayBGM(GameCode::BgmType::MainBGM);
    SetState(GameCode::E_GameState::GameState_Ready);
  });
}

}  // namespace GameCore
