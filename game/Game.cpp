#include "game/Game.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/GameSceneManager.h"
#include "framework/IEnumeratorManager.h"
#include "framework/Message.h"
#include "framework/ResManager.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "level/LevelManager.h"
#include "ui/GameUIManager.h"
#include "vehicle/PlayerManager.h"

namespace GameCore {

REGISTER_COMPONENT(Game, "GameCore.Game");

GameCode::Profile* Game::Profile() { return nullptr; }

template <class T>
T* Game::FindComponent(const char* shortName) {
  if (T* found = GetComponentInChildren<T>()) return found;
  Engine::GameObject* go = Engine::GameObject::Create(shortName);
  go->transform()->SetParent(transform(), false);
  return go->AddComponent<T>();
}

void Game::Start() {
  // A broken design table stops start-up; the app shows the reason and exits.
  try {
    InitCore();
    InitProperty();
    s_ready = true;
  } catch (const std::exception& e) {
    Message::Exception(e);
    s_startupError = e.what();
    Engine::Application::Quit();
  }
}

void Game::InitCore() {
  ResManager::Instance()->Init();
  IEnumeratorManager::Instance()->Init();
}

void Game::InitProperty() {
  s_gameData = ResManager::Instance()->SyncLoadAsset<GameCore::GameData>("Config/GameData");
  s_uiManager = FindComponent<GameUIManager>("GameUIManager");
  s_sceneManager = FindComponent<GameSceneManager>("GameSceneManager");
  s_eventSystem = FindComponent<GameCore::EventSystem>("EventSystem");
  s_playerManager = FindComponent<GameCode::PlayerManager>("PlayerManager");
  s_levelManager = FindComponent<GameCode::LevelManager>("LevelManager");
  s_gameManager = FindComponent<::GameManager>("GameManager");
  s_ieManager = FindComponent<IEnumeratorManager>("IEnumeratorManager");
}

void Game::Update() { _timer += Engine::Time::deltaTime(); }

void Game::OnApplicationPause(bool paused) {}

void Game::OnApplicationQuit() {}

}  // namespace GameCore
