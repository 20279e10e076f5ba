#include "framework/GameSceneManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/Message.h"

namespace GameCore {

REGISTER_COMPONENT(GameSceneManager, "GameCore.GameSceneManager");

namespace {

// A throwing callback is reported and the queue goes on; otherwise the state would stay
// in Proceed and no later scene request would ever run.
template <class F, class... Args>
void RunGuarded(const F& callback, Args... args) {
  if (!callback) return;
  try {
    callback(args...);
  } catch (const std::exception& e) {
    Message::Exception(e);
  }
}

bool EngineHasScene(const std::string& name) {
  Engine::Scene* scene = Engine::SceneManager::GetSceneByName(name);
  return scene && scene->isLoaded();
}

}  // namespace

void GameSceneManager::LoadSceneAsync(const std::string& sceneName, Engine::LoadSceneMode loadSceneMode,
                                      ProgressAction progressCallBack, Action loadComponentCallBack, bool isAction) {
  if (IsLoadScene(sceneName)) {
    Message::Error("已激活名为" + sceneName + "的场景，请检查");
    return;
  }
  LoadSceneInfo info;
  info.loadMode = loadSceneMode;
  info.sceneName = sceneName;
  info.componenCallBack = std::move(loadComponentCallBack);
  info.progressCallBack = std::move(progressCallBack);
  info.isLoad = true;
  info.isActionScene = isAction;
  Enqueue(std::move(info));
}

void GameSceneManager::LoadSceneAsync(const std::string& sceneName, Engine::LoadSceneMode loadSceneMode,
                                      bool isAction) {
  LoadSceneAsync(sceneName, loadSceneMode, ProgressAction{}, Action{}, isAction);
}

void GameSceneManager::LoadSceneAsync(const std::string& sceneName, Engine::LoadSceneMode loadSceneMode,
                                      Action loadComponentCallBack, bool isAction) {
  LoadSceneAsync(sceneName, loadSceneMode, ProgressAction{}, std::move(loadComponentCallBack), isAction);
}

void GameSceneManager::LoadSceneAsync(const std::string& sceneName, Engine::LoadSceneMode loadSceneMode,
                                      ProgressAction progressCallBack, bool isAction) {
  LoadSceneAsync(sceneName, loadSceneMode, std::move(progressCallBack), Action{}, isAction);
}

void GameSceneManager::UnLoadSceneAsync(const std::string& sceneName, Action loadComponentCallBack) {
  const std::string name = sceneName.empty() ? _currentSceneName : sceneName;
  if (!IsLoadScene(name)) {
    Message::Error("已激活场景中不存在名为" + name + "的场景，请检查");
    return;
  }
  LoadSceneInfo info;
  info.sceneName = name;
  info.componenCallBack = std::move(loadComponentCallBack);
  info.isLoad = false;
  Enqueue(std::move(info));
}

void GameSceneManager::TryUnLoadSceneAsync(const std::string& sceneName) {
  if (sceneName.empty()) return;
  if (EngineHasScene(sceneName)) UnLoadSceneAsync(sceneName, nullptr);
}

void GameSceneManager::ReLoadSceneAsync(const std::string& sceneName, Action loadComponentCallBack, bool isAction) {
  if (!IsLoadScene(sceneName)) {
    Message::Error("已激活场景中不存在名为" + sceneName + "的场景，请检查");
    return;
  }
  LoadSceneInfo unload;
  unload.sceneName = sceneName;
  unload.isLoad = false;
  Enqueue(std::move(unload));
  // Not checked against the loaded names: the unload ahead of it removes the name first.
  LoadSceneInfo load;
  load.loadMode = Engine::LoadSceneMode::Additive;
  load.sceneName = sceneName;
  load.componenCallBack = std::move(loadComponentCallBack);
  load.isLoad = true;
  load.isActionScene = isAction;
  Enqueue(std::move(load));
}

void GameSceneManager::ReLoadSceneAsync(const std::string& sceneName, bool isAction) {
  ReLoadSceneAsync(sceneName, Action{}, isAction);
}

bool GameSceneManager::IsLoadScene(const std::string& checkSceneName) const {
  return std::find(_allActivateSceneName.begin(), _allActivateSceneName.end(), checkSceneName) !=
         _allActivateSceneName.end();
}

void GameSceneManager::Enqueue(LoadSceneInfo info) { _allLoadInfo.push_back(std::move(info)); }

void GameSceneManager::Update() {
  if (_allLoadInfo.empty()) {
    // Idle only once the running operation is over; dropping Proceed earlier would let
    // a request made meanwhile start beside it.
    if (_state != State::Proceed) _state = State::Null;
    return;
  }
  if (_state == State::Proceed) return;
  LoadSceneInfo info = std::move(_allLoadInfo.front());
  _allLoadInfo.pop_front();
  // The routine's first step sets Proceed at once.
  StartCoroutine(info.isLoad ? LoadRoutine(std::move(info)) : UnLoadRoutine(std::move(info)));
}

Engine::Routine GameSceneManager::LoadRoutine(LoadSceneInfo info) {
  const std::string name = info.sceneName;
  if (IsLoadScene(name) && EngineHasScene(name)) {
    // Two loads of one scene queued before the first finished: the scene is loaded once.
    Message::Error("已激活名为" + name + "的场景，请检查");
    _state = State::Component;
    co_return;
  }
  Message::Log("开始加载场景:" + name);
  _state = State::Proceed;
  Engine::AsyncOperationPtr operation = Engine::SceneManager::LoadSceneAsync(name, info.loadMode);
  // Named, not a temporary: g++ 12 destroys a co_await temporary's lambda twice.
  Engine::WaitUntil loaded{[operation] { return !operation || operation->isDone(); }};
  co_await loaded;
  if (!operation || operation->failed()) {
    // The level tables name a scene the build does not have: report it and let the
    // queue go on, without the name and without the callback.
    Message::Error("场景:" + name + "加载失败");
    _state = State::Component;
    co_return;
  }

  float p = 0;
  if (info.progressCallBack) {
    while (true) {
      p += Engine::Time::deltaTime();
      RunGuarded(info.progressCallBack, p);
      if (p >= 1.0f) break;
      co_await Engine::NextFrame{};
    }
  }

  if (!IsLoadScene(name)) _allActivateSceneName.push_back(name);
  if (info.isActionScene) Engine::SceneManager::SetActiveScene(Engine::SceneManager::GetSceneByName(name));
  Message::Log("场景:" + name + "加载完成");
  _state = State::Component;
  _currentSceneName = name;
  RunGuarded(info.componenCallBack);
}

Engine::Routine GameSceneManager::UnLoadRoutine(LoadSceneInfo info) {
  const std::string name = info.sceneName;
  _state = State::Proceed;
  Message::Log("开始卸载场景:" + name);
  Engine::AsyncOperationPtr operation = EngineHasScene(name) ? Engine::SceneManager::UnloadSceneAsync(name) : nullptr;
  if (!operation) {
    Message::Error("场景" + name + "未加载 ");
    _state = State::Component;
    co_return;
  }
  Engine::WaitUntil unloaded{[operation] { return operation->isDone(); }};
  co_await unloaded;
  Message::Log("场景:" + name + "卸载完成");
  std::erase(_allActivateSceneName, name);
  if (info.componenCallBack) {
    Message::Log("开始执行卸载场景:" + name + "回调");
    RunGuarded(info.componenCallBack);
  }
  _state = State::Component;
}

}  // namespace GameCore
