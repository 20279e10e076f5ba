#pragma once
#include <functional>
#include <string>

#include "engine/core/SceneManager.h"

namespace GameCore {

// One queued scene request of the GameSceneManager.
struct LoadSceneInfo {
  // Single or additive; unloads keep Single.
  Engine::LoadSceneMode loadMode = Engine::LoadSceneMode::Single;
  std::string sceneName;
  // Runs once the operation has completed; may be empty.
  std::function<void()> componenCallBack;
  // Hears the load's progress, once a frame; may be empty.
  std::function<void(float)> progressCallBack;
  bool isLoad = false;
  // After the load, the scene becomes the active one.
  bool isActionScene = false;
};

}  // namespace GameCore
