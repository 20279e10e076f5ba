// Game's level operations: start, restart and exit of level scenes.
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/GameManager.h"

namespace GameCore {

namespace {
// Level operations whose managers have not joined the game yet say so instead of failing.
void NotAvailable(const char* operation, const char* manager) {
  Message::Warning(std::string(operation) + " is not available yet: the game has no " + manager);
}
}  // namespace

void Game::LevelStartSteps(const Callback& callBack) {
  if (s_eventSystem) s_eventSystem->InvokeEvent(GameCode::EventKey::Game::EnterLevel);
  if (s_gameManager) s_gameManager->GameState = GameCode::E_GameState::GameState_Battle;
  if (callBack) callBack();
}

void Game::StartLevel() { StartLevel(Callback{}); }

void Game::StartLevel(Callback callBack) {
  if (s_gameManager) s_gameManager->LevelMode = GameCode::E_LevelMode::Default;
  NotAvailable("StartLevel", "LevelManager");
}

void Game::StartLevel(int levelIndex, Callback callBack) {
  if (s_gameManager) s_gameManager->LevelMode = GameCode::E_LevelMode::Default;
  NotAvailable("StartLevel", "LevelManager");
}

void Game::StartLevel(int levelIndex) { StartLevel(levelIndex, Callback{}); }

void Game::StartBossLevel(int zhangjieIndex, int levelIndex) {
  if (s_gameManager) s_gameManager->LevelMode = GameCode::E_LevelMode::Boss;
  NotAvailable("StartBossLevel", "LevelManager");
}

void Game::StartEndLessLevel(int ID) {
  if (s_gameManager) s_gameManager->LevelMode = GameCode::E_LevelMode::Endless;
  NotAvailable("StartEndLessLevel", "LevelManager");
}

void Game::StartEndLessLevel(int id, Callback callBack) { NotAvailable("StartEndLessLevel", "LevelManager"); }

void Game::StartNextLevel() { NotAvailable("StartNextLevel", "LevelManager"); }

void Game::ReStartLevel() { NotAvailable("ReStartLevel", "GameSceneManager"); }

void Game::ExitLevle() { NotAvailable("ExitLevle", "GameUIManager"); }

}  // namespace GameCore
