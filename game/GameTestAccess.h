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
  static void Clear() {
    Game::s_uiManager = nullptr;
    Game::s_ieManager = nullptr;
    Game::s_sceneManager = nullptr;
    Game::s_eventSystem = nullptr;
    Game::s_gameData = nullptr;
    Game::s_playerManager = nullptr;
    Game::s_goldManager = nullptr;
    Game::s_levelManager = nullptr;
    Game::s_treasureBoxManager = nullptr;
    Game::s_gameManager = nullptr;
    Game::s_audioManager = nullptr;
    Game::s_guidanceManager = nullptr;
    Game::s_ready = false;
    Game::s_startupError.reset();
  }
};

}  // namespace GameCore
