#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class GameManager;
namespace GameCode {
class Profile;
class PlayerManager;
class LevelManager;
class GameAudioManager;
class GuidanceManager;
}  // namespace GameCode

namespace GameCore {

class EventSystem;
class GameData;
class GameGoldManager;
class GameSceneManager;
class GameUIManager;
class IEnumeratorManager;
class TreasureBoxManager;

// The root component of the game: the service locator through which every part
// reaches the managers, the start-up, and the level start, restart and exit.
class Game : public Engine::Behaviour {
 public:
  static GameUIManager* UIManager() { return s_uiManager.get(); }
  static IEnumeratorManager* IEManager() { return s_ieManager.get(); }
  static GameSceneManager* SceneManager() { return s_sceneManager.get(); }
  static GameCore::EventSystem* EventSystem() { return s_eventSystem.get(); }
  static GameCore::GameData* GameData() { return s_gameData; }
  static GameCode::PlayerManager* PlayerManager() { return s_playerManager.get(); }
  static GameGoldManager* GoldManager() { return s_goldManager.get(); }
  static GameCode::LevelManager* LevelManager() { return s_levelManager.get(); }
  static GameCore::TreasureBoxManager* TreasureBoxManager() { return s_treasureBoxManager.get(); }
  static ::GameManager* GameManager() { return s_gameManager.get(); }
  static GameCode::GameAudioManager* AudioManager() { return s_audioManager.get(); }
  static GameCode::GuidanceManager* GuidanceManager() { return s_guidanceManager.get(); }
  static GameCode::Profile* Profile();
  // Where the running level's car is, for those that may not know the car (the sound).
  static bool CurPlayerCarPosition(Engine::Vector3& position);

  using Callback = std::function<void()>;
  static void StartLevel();
  static void StartLevel(Callback callBack);
  static void StartLevel(int levelIndex, Callback callBack);
  static void StartLevel(int levelIndex);
  static void StartBossLevel(int zhangjieIndex, int levelIndex);
  static void StartEndLessLevel(int ID);
  static void StartEndLessLevel(int id, Callback callBack);
  static void StartNextLevel();
  static void ReStartLevel();
  static void ExitLevle();
  static void ReStartEndLessLevel() {}
  static void LoadLevelCommon() {}

  // Whether the start-up sequence has run and filled the locator.
  static bool IsReady() { return s_ready; }
  // Why start-up stopped (a broken design table), if it did.
  static std::optional<std::string> StartupError() { return s_startupError; }
  // Start-up stops: the reason is kept for the app, which shows it and exits.
  static void FailStartup(const std::string& reason);
  // Empties the locator and drops the profile and the tables, for another run in the
  // same process (tests, tools).
  static void ResetForNewRun();

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  float timer() const { return _timer; }

 private:
  friend class GameTestAccess;

  void InitCore();
  void InitProperty();
  // The first component of type T on the root or its active children; a new child
  // object named after the type when there is none.
  template <class T>
  T* FindComponent(const char* shortName);

  static void LevelStartSteps(const Callback& callBack);
  static void FlushProfile();

  float _timer = 0;

  static inline Engine::Ref<GameUIManager> s_uiManager;
  static inline Engine::Ref<IEnumeratorManager> s_ieManager;
  static inline Engine::Ref<GameSceneManager> s_sceneManager;
  static inline Engine::Ref<GameCore::EventSystem> s_eventSystem;
  static inline GameCore::GameData* s_gameData = nullptr;
  static inline Engine::Ref<GameCode::PlayerManager> s_playerManager;
  static inline Engine::Ref<GameGoldManager> s_goldManager;
  static inline Engine::Ref<GameCode::LevelManager> s_levelManager;
  static inline Engine::Ref<GameCore::TreasureBoxManager> s_treasureBoxManager;
  static inline Engine::Ref<::GameManager> s_gameManager;
  static inline Engine::Ref<GameCode::GameAudioManager> s_audioManager;
  static inline Engine::Ref<GameCode::GuidanceManager> s_guidanceManager;
  static inline GameCode::Profile* s_profile = nullptr;
  static inline bool s_ready = false;
  static inline std::optional<std::string> s_startupError;
};

}  // namespace GameCore
