#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class GameObject;
class Scene;
class Transform;

// Turns scene and template files into objects, and objects back into that form for copies.
//
// An object is {"name", "tag", "layer", "active", "transform", "components", "children"}
// or {"template": "Prefabs/X", ...overrides}; a component is {"type": registered name,
// "enabled": bool, ...its fields}. References name objects of the same file by path.
// An object of a file with a number outside the world bounds is logged and left out,
// with its children; a template that contains itself is an error of its file.
class ObjectBuilder {
 public:
  // Builds a file's objects into `scene` (under `parent` when given). Objects in a
  // running scene are woken (Awake, OnEnable) once the whole file exists.
  // `beforeWake` runs on each root before anything wakes (to place a copy first).
  static std::vector<GameObject*> Build(const nlohmann::json& file, Scene* scene, Transform* parent,
                                        const std::string& source,
                                        const std::function<void(GameObject&)>& beforeWake = nullptr);
  // Builds a template's single root as an inert object that only serves for copies.
  static GameObject* BuildTemplate(const nlohmann::json& file, const std::string& source);
  static GameObject* Clone(const GameObject& original, Scene* scene, Transform* parent,
                           const std::function<void(GameObject&)>& beforeWake = nullptr);
  static nlohmann::json Serialize(const GameObject& root);

 private:
  // Files have their numbers checked against the world bounds; copies do not.
  static std::vector<GameObject*> BuildFile(const nlohmann::json& file, Scene* scene, Transform* parent,
                                            const std::string& source,
                                            const std::function<void(GameObject&)>& beforeWake, bool fromFile);
  // Builds roots with `build`, resolves their references, then places and wakes them.
  template <class BuildRoots>
  static std::vector<GameObject*> BuildBatch(const std::string& source,
                                             const std::function<void(GameObject&)>& beforeWake, bool fromFile,
                                             BuildRoots build);
};

}  // namespace Engine
