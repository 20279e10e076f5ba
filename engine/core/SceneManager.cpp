/*
 * Keeps the list of scenes and a queue of load and unload operations, all in one process-wide
 * state. The async calls only append to the queue; AdvanceOperations moves its head one step at a
 * time, so operations finish in the order they were asked for. A load takes two steps, reading the
 * file and then building its objects, while an unload takes one. LoadScene sets the other
 * operations aside and drives its own through the same steps at once. Names resolve through the
 * build list, which is read on first use and kept until Reset.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <deque>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

namespace {

struct Operation {
  AsyncOperationPtr op;
  bool load;
  std::string name;
  std::string path;
  int buildIndex;
  LoadSceneMode mode;
  // Not owned. Set by the read step and used by the build step, often a frame or more later, so
  // the document must stay loaded in between.
  const nlohmann::json* file = nullptr;
  bool prepared = false;
};

struct State {
  // Held by pointer so that Scene addresses handed out stay valid when the vector grows or erases
  // another entry.
  std::vector<std::unique_ptr<Scene>> scenes;
  Scene* active = nullptr;
  Scene* kept = nullptr;
  Scene* templates = nullptr;
  std::deque<Operation> operations;
  std::vector<std::string> buildList;
  bool buildListLoaded = false;
  // Reset leaves this alone, so scenes made after a reset don't repeat earlier handles.
  int nextHandle = 1;
};

State& state() {
  static State s;
  return s;
}

// "Levels/Cave" gives "Cave"; a path with no slash comes back whole.
std::string NameFromPath(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Scene* NewScene(std::string name, std::string path, int buildIndex, Scene::Kind kind) {
  auto& s = state();
  s.scenes.push_back(std::make_unique<Scene>(s.nextHandle++, std::move(name), std::move(path), buildIndex, kind));
  return s.scenes.back().get();
}

// Works from a snapshot of the roots, newest first; children go with their root.
void DestroySceneObjects(Scene* scene) {
  Runtime& rt = Runtime::Get();
  std::vector<GameObject*> roots = scene->GetRootGameObjects();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) rt.DestroyImmediate(*it);
}

// Frees the scene, so pointers to it are dead afterwards. Its objects go first, while it is still
// listed and marked loaded, so teardown callbacks can still look it up.
void RemoveScene(Scene* scene) {
  auto& s = state();
  DestroySceneObjects(scene);
  scene->MarkUnloaded();
  if (s.active == scene) s.active = nullptr;
  std::erase_if(s.scenes, [scene](const auto& p) { return p.get() == scene; });
  // The first regular scene left in the list takes over. With none left, active stays null until
  // SceneForNewObjects or a load fills it.
  if (!s.active) {
    for (auto& p : s.scenes)
      if (p->kind() == Scene::Kind::Regular) {
        s.active = p.get();
        break;
      }
  }
}

// Finds a scene file by build-list name, by build-list path, or by its path under Scenes/.
bool ResolveScene(std::string_view nameOrPath, std::string& name, std::string& path, int& buildIndex) {
  // The first match wins: with "A/Intro" and "B/Intro" listed, "Intro" gives index 0 and "B/Intro"
  // gives 1. On failure the outputs are untouched.
  const auto& list = SceneManager::buildList();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == nameOrPath || NameFromPath(list[i]) == nameOrPath) {
      path = list[i];
      name = NameFromPath(list[i]);
      buildIndex = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

AsyncOperationPtr Enqueue(bool load, std::string name, std::string path, int buildIndex, LoadSceneMode mode) {
  // Must come before the push, which moves name away.
  auto op = std::make_shared<AsyncOperation>(name);
  state().operations.push_back({op, load, std::move(name), std::move(path), buildIndex, mode});
  return op;
}

}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (auto& o : Runtime::Get().objects())
    if (o->IsAlive() && o->scene() == this && !o->transform()->parent()) roots.push_back(o.get());
  return roots;
}

const std::vector<std::string>& SceneManager::buildList() {
  auto& s = state();
  if (!s.buildListLoaded) {
    // Set before reading, so a missing file is logged once and the list stays empty until Reset.
    s.buildListLoaded = true;
    s.buildList.clear();
    const nlohmann::json* j = Resources::LoadJson("Scenes/BuildSettings");
    if (j && j->contains("scenes") && j->at("scenes").is_array()) {
      // Entries that aren't strings are skipped and take no index: ["A", 5, "B"] puts B at 1.
      for (auto& e : j->at("scenes"))
        if (e.is_string()) s.buildList.push_back(e.get<std::string>());
    } else {
      Debug::LogError("Scenes/BuildSettings is missing or has no \"scenes\" list");
    }
  }
  return s.buildList;
}

int SceneManager::BuildIndexOf(std::string_view name) {
  std::string n, p;
  int index = -1;
  return ResolveScene(name, n, p, index) ? index : -1;
}

std::string SceneManager::NameOf(int buildIndex) {
  const auto& list = buildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return {};
  return NameFromPath(list[static_cast<size_t>(buildIndex)]);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode) {
  std::string name, path;
  int index = -1;
  if (!ResolveScene(nameOrPath, name, path, index)) {
    Debug::LogError("Scene '" + std::string(nameOrPath) +
                    "' couldn't be loaded because it is not in the build list (Scenes/BuildSettings)");
    auto op = std::make_shared<AsyncOperation>(std::string(nameOrPath));
    // Reported done and failed on the next frame's operations pass, like any other failure.
    state().operations.push_back({op, true, std::string(nameOrPath), "", -1, mode});
    return op;
  }
  return Enqueue(true, name, path, index, mode);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  std::string name = NameOf(buildIndex);
  if (name.empty()) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    auto op = std::make_shared<AsyncOperation>("");
    state().operations.push_back({op, true, "", "", -1, mode});
    return op;
  }
  return LoadSceneAsync(name, mode);
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  auto op = LoadSceneAsync(name, mode);
  // Run this operation alone, now, ahead of any queued ones.
  auto& s = state();
  // LoadSceneAsync queues one operation on every path, failures included, so the back is the one
  // just made.
  Operation mine = std::move(s.operations.back());
  s.operations.pop_back();
  std::deque<Operation> rest;
  rest.swap(s.operations);
  s.operations.push_back(std::move(mine));
  // A readable scene needs two passes, read then build; an unknown one fails in the first. The
  // bound ends the loop if activation is held back.
  for (int i = 0; i < 3 && !op->isDone(); ++i) AdvanceOperations();
  // Operations queued by objects waking in the new scene stay ahead of the ones set aside.
  for (auto& o : rest) s.operations.push_back(std::move(o));
  return op->isDone() && !op->failed();
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { return LoadScene(NameOf(buildIndex), mode); }

AsyncOperationPtr SceneManager::UnloadSceneAsync(std::string_view name) {
  Scene* scene = GetSceneByName(name);
  if (!scene) return nullptr;
  // The scene stays loaded until its turn comes. It is then looked up again by name, and the
  // operation fails if it has gone by then.
  return Enqueue(false, scene->name(), scene->path(), scene->buildIndex(), LoadSceneMode::Single);
}

void SceneManager::AdvanceOperations() {
  auto& s = state();
  // One step for the operation at the head of the queue; the rest wait their turn.
  if (s.operations.empty()) return;
  Operation& op = s.operations.front();
  if (!op.load) {
    Scene* scene = GetSceneByName(op.name);
    if (scene) RemoveScene(scene);
    // Keeps the handle alive past pop_front, which destroys what op refers to.
    auto done = op.op;
    s.operations.pop_front();
    done->Finish(scene == nullptr);
    return;
  }
  if (!op.prepared) {
    op.prepared = true;
    if (!op.path.empty()) op.file = Resources::LoadJson(op.path);
    if (!op.file) {
      // An empty path marks a scene that LoadSceneAsync has already logged, so it fails here
      // without a second message.
      if (!op.path.empty()) Debug::LogError("Scene '" + op.name + "' couldn't be loaded: no readable file " + op.path);
      auto done = op.op;
      s.operations.pop_front();
      done->Finish(true);
      return;
    }
    op.op->progress_ = 0.9f;
    return;
  }
  // A load held here stays at the head and blocks everything queued behind it.
  if (!op.op->allowSceneActivation()) return;
  // Taken off the queue before any scene is torn down or built, since callbacks run by either may
  // queue or run operations themselves.
  Operation current = std::move(op);
  s.operations.pop_front();
  if (current.mode == LoadSceneMode::Single) {
    // Collected first because RemoveScene erases from the list being walked. The kept and template
    // scenes aren't Regular, so they survive.
    std::vector<Scene*> doomed;
    for (auto& p : s.scenes)
      if (p->kind() == Scene::Kind::Regular) doomed.push_back(p.get());
    for (Scene* scene : doomed) RemoveScene(scene);
  }
  Scene* scene = NewScene(current.name, current.path, current.buildIndex, Scene::Kind::Regular);
  Scene* previous = s.active;
  // Objects made while the scene wakes belong to it; an additive load then hands the
  // active role back.
  s.active = scene;
  ObjectBuilder::Build(*current.file, scene, nullptr, current.path);
  if (current.mode == LoadSceneMode::Additive && previous && previous->isLoaded()) s.active = previous;
  current.op->Finish(false);
}

Scene* SceneManager::GetActiveScene() { return state().active; }

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->isLoaded() || scene->kind() != Scene::Kind::Regular) return false;
  state().active = scene;
  return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& p : state().scenes)
    if (p->kind() == Scene::Kind::Regular && p->name() == name) return p.get();
  return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
  for (auto& p : state().scenes)
    if (p->kind() == Scene::Kind::Regular && p->buildIndex() == buildIndex) return p.get();
  return nullptr;
}

int SceneManager::sceneCount() {
  int n = 0;
  for (auto& p : state().scenes)
    if (p->kind() == Scene::Kind::Regular) ++n;
  return n;
}

Scene* SceneManager::GetSceneAt(int index) {
  int n = 0;
  // The index counts regular scenes only, as n++ runs just for those: with A, the kept scene and B
  // listed, index 1 gives B.
  for (auto& p : state().scenes)
    if (p->kind() == Scene::Kind::Regular && n++ == index) return p.get();
  return nullptr;
}

Scene* SceneManager::SceneForNewObjects() {
  auto& s = state();
  // This scene is Regular, so it counts in sceneCount and a Single load removes it.
  if (!s.active) s.active = NewScene("Untitled", "", -1, Scene::Kind::Regular);
  return s.active;
}

Scene* SceneManager::DontDestroyOnLoadScene() {
  auto& s = state();
  if (!s.kept) s.kept = NewScene("DontDestroyOnLoad", "", -1, Scene::Kind::DontDestroyOnLoad);
  return s.kept;
}

Scene* SceneManager::TemplatesScene() {
  auto& s = state();
  if (!s.templates) s.templates = NewScene("Templates", "", -1, Scene::Kind::Templates);
  return s.templates;
}

// Frees the scenes without destroying their objects, so objects whose scene() points to one must
// be gone first. Queued operations are dropped without Finish.
void SceneManager::Reset() {
  auto& s = state();
  s.scenes.clear();
  s.active = s.kept = s.templates = nullptr;
  s.operations.clear();
  s.buildList.clear();
  s.buildListLoaded = false;
}

}  // namespace Engine
