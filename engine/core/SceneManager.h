#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace Engine {

class Scene;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// Loads scene files of the build list ("Scenes/BuildSettings"), over frames.
//
// A load reads and checks its file in the frame it was asked for (progress 0.9),
// then builds its objects at the end of the next frame once activation is allowed.
// A single load first unloads every other scene but the kept objects.
class SceneManager {
 public:
  static AsyncOperationPtr LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static AsyncOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at once; false when the scene is unknown or broken.
  static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Null when no scene of that name is loaded.
  static AsyncOperationPtr UnloadSceneAsync(std::string_view name);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(std::string_view name);
  static Scene* GetSceneByBuildIndex(int buildIndex);
  // Loaded scenes, the kept-objects scene not counted.
  static int sceneCount();
  static Scene* GetSceneAt(int index);

  static const std::vector<std::string>& buildList();
  static int BuildIndexOf(std::string_view name);
  static std::string NameOf(int buildIndex);

  // Engine internals.
  static Scene* SceneForNewObjects();
  static Scene* DontDestroyOnLoadScene();
  static Scene* TemplatesScene();
  static void AdvanceOperations();
  static void Reset();
};

}  // namespace Engine
