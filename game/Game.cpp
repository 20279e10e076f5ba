#include "game/Game.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/GameSceneManager.h"
#include "framework/IEnumeratorManager.h"
#include "framework/Message.h"
#include "framework/ResManager.h"
#include "audio/EffectManager.h"
#include "audio/GameAudioManager.h"
#include "config/GameDataManager.h"
#include "game/GameGoldManager.h"
#include "game/Profile.h"
#include "game/TreasureBoxManager.h"
#include "rewards/GameRewardManager.h"
#include "screens/SelectCarPurchase.h"
#include "screens/UIPanel_OpenReWrdsPayout.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "level/LevelManager.h"
#include "tutorial/GuidanceManager.h"
#include "ui/GameUIManager.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerManager.h"

namespace GameCore {

REGISTER_COMPONENT(Game, "GameCore.Game");

namespace {
// The profile the start-up made; tests may put their own in the locator instead.
std::unique_ptr<GameCode::Profile> g_ownedProfile;
}  // namespace

GameCode::Profile* Game::Profile() { return s_profile; }

bool Game::CurPlayerCarPosition(Engine::Vector3& position) {
  GameCode::PlayerManager* players = s_playerManager.get();
  GameCode::PlayerCarController* car = players ? players->CurPlayerCar() : nullptr;
  if (!car) return false;
  position = car->transform()->position();
  return true;
}

void Game::ResetForNewRun() {
  s_uiManager = nullptr;
  s_ieManager = nullptr;
  s_sceneManager = nullptr;
  s_eventSystem = nullptr;
  s_gameData = nullptr;
  s_playerManager = nullptr;
  s_goldManager = nullptr;
  s_levelManager = nullptr;
  s_treasureBoxManager = nullptr;
  s_gameManager = nullptr;
  s_audioManager = nullptr;
  s_guidanceManager = nullptr;
  s_profile = nullptr;
  g_ownedProfile.reset();
  s_ready = false;
  s_startupError.reset();
  GameCode::GameDataManager::DestroyInstance();
  GameCode::EffectManager::DestroyInstance();
}

void Game::FailStartup(const std::string& reason) {
  if (s_startupError) return;
  s_startupError = reason;
  Engine::Application::Quit();
}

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
    FailStartup(e.what());
  }
}

void Game::InitCore() {
  ResManager::Instance()->Init();
  IEnumeratorManager::Instance()->Init();
  GameCode::GameDataManager::GetInstance()->Init();
  GameCode::GameRewardManager::Instance()->Init();
}

void Game::InitProperty() {
  s_gameData = ResManager::Instance()->SyncLoadAsset<GameCore::GameData>("Config/GameData");
  // After the tables: a new profile sizes its reward flags from them.
  g_ownedProfile = std::make_unique<GameCode::Profile>();
  s_profile = g_ownedProfile.get();
  s_uiManager = FindComponent<GameUIManager>("GameUIManager");
  s_sceneManager = FindComponent<GameSceneManager>("GameSceneManager");
  s_eventSystem = FindComponent<GameCore::EventSystem>("EventSystem");
  s_playerManager = FindComponent<GameCode::PlayerManager>("PlayerManager");
  s_goldManager = FindComponent<GameGoldManager>("GameGoldManager");
  s_levelManager = FindComponent<GameCode::LevelManager>("LevelManager");
  s_gameManager = FindComponent<::GameManager>("GameManager");
  s_treasureBoxManager = FindComponent<GameCore::TreasureBoxManager>("TreasureBoxManager");
  s_audioManager = FindComponent<GameCode::GameAudioManager>("GameAudioManager");
  s_guidanceManager = FindComponent<GameCode::GuidanceManager>("GuidanceManager");
  s_ieManager = FindComponent<IEnumeratorManager>("IEnumeratorManager");
  GameCode::EffectManager::GetInstance()->Init();
  // A chest payout that a kill cut short is finished now that the balances are here.
  GameCode::UIPanel_OpenReWrdsPayout::Recover();
  GameCode::SelectCarPurchase::Recover();
}

void Game::Update() {
  const float dt = Engine::Time::deltaTime();
  _timer += dt;
  // The first second is not counted. The profile writes the online time at most once a
  // second (and on pause and quit), not every frame, so a kill never catches it mid-write.
  if (_timer > 1 && s_profile) {
    s_profile->userData().OnlineTime += dt;
    try {
      s_profile->SaveOnlineTime();
    } catch (const std::exception& e) {
      Message::Exception(e);  // the old file stays whole; the next save retries
    }
  }
}

void Game::OnApplicationPause(bool paused) {
  if (paused) FlushProfile();
}

void Game::OnApplicationQuit() { FlushProfile(); }

void Game::FlushProfile() {
  if (!s_profile) return;
  try {
    s_profile->Flush();
  } catch (const std::exception& e) {
    Message::Exception(e);
  }
}

}  // namespace GameCore
