#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "framework/LoadSceneInfo.h"

namespace GameCore {

// Loads and unloads level scenes on top of the game scene, one operation at a time and
// in the order asked. Requests only queue; the queue is worked from Update, and each
// operation runs as a routine on this component.
class GameSceneManager : public Engine::Behaviour {
 public:
  enum class State {
    Null = 0,       // idle, nothing queued
    Proceed = 1,    // an operation is running
    Component = 2,  // the last operation has completed
  };

  using Action = std::function<void()>;
  using ProgressAction = std::function<void(float)>;

  void LoadSceneAsync(const std::string& sceneName, Engine::LoadSceneMode loadSceneMode,
                      ProgressAction progressCallBack, Action loadComponentCallBack, bool isAction);
  void LoadSceneAsync(const std::string& sceneName, Engine::LoadSceneMode loadSceneMode, bool isAction);
  void LoadSceneAsync(const std::string& sceneName, Engine::LoadSceneMode loadSceneMode, Action loadComponentCallBack,
                      bool isAction);
  void LoadSceneAsync(const std::string& sceneName, Engine::LoadSceneMode loadSceneMode,
                      ProgressAction progressCallBack, bool isAction);

  // An empty name means the scene loaded last.
  void UnLoadSceneAsync(const std::string& sceneName, Action loadComponentCallBack = nullptr);
  // Unloads only when the engine has such a scene loaded; otherwise says nothing.
  void TryUnLoadSceneAsync(const std::string& sceneName);
  // An unload followed by an additive load of the same scene; the callback runs after the load.
  void ReLoadSceneAsync(const std::string& sceneName, Action loadComponentCallBack, bool isAction);
  void ReLoadSceneAsync(const std::string& sceneName, bool isAction);

  bool IsLoadScene(const std::string& checkSceneName) const;

  // The scene whose load completed last; an unload leaves it as it is.
  const std::string& CurrentSceneName() const { return _currentSceneName; }
  void SetCurrentSceneName(std::string name) { _currentSceneName = std::move(name); }

  State state() const { return _state; }
  size_t QueuedCount() const { return _allLoadInfo.size(); }
  const std::vector<std::string>& LoadedSceneNames() const { return _allActivateSceneName; }

  void Update() override;

 private:
  void Enqueue(LoadSceneInfo info);
  Engine::Routine LoadRoutine(LoadSceneInfo info);
  Engine::Routine UnLoadRoutine(LoadSceneInfo info);

  std::vector<std::string> _allActivateSceneName;
  std::deque<LoadSceneInfo> _allLoadInfo;
  State _state = State::Null;
  std::string _currentSceneName;
};

}  // namespace GameCore
