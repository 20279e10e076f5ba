#pragma once
#include "framework/EventSystem.h"
#include "game/Game.h"
#include "game/GameData.h"
#include "game/GameManager.h"

namespace GameCore {

// Lets unit tests fill single locator entries without the whole start-up.
class GameTestAccess {
 public:
  static void SetEventSystem(GameCore::EventSystem* e) { Game::s_eventSystem = e; }
  static void SetGameManager(::GameManager* m) { Game::s_gameManager = m; }
  static void SetGameData(GameCore::GameData* d) { Game::s_gameData = d; }
  static void SetProfile(GameCode::Profile* p) { Game::s_profile = p; }
  static void Clear() { Game::ResetForNewRun(); }
};

}  // namespace GameCore
