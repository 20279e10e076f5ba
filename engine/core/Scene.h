/*
 * Holds a scene's identity and its loaded flag. It keeps no object list, so its roots are found by
 * scanning the Runtime's objects.
 */
#pragma once
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A loaded scene: the objects a scene file made, and those created while it was active.
class Scene {
 public:
  enum class Kind { Regular, DontDestroyOnLoad, Templates };

  Scene(int handle, std::string name, std::string path, int buildIndex, Kind kind)
      : handle_(handle), name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex), kind_(kind) {}

  int handle() const { return handle_; }
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  int buildIndex() const { return buildIndex_; }
  Kind kind() const { return kind_; }
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  // Each call scans all the Runtime's objects and builds a vector just to count it.
  int rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }
  void MarkUnloaded() { loaded_ = false; }

 private:
  friend class SceneManager;
  friend class Runtime;
  int handle_;
  std::string name_;
  std::string path_;
  // -1 for scenes made in code instead of loaded from the build list.
  int buildIndex_;
  Kind kind_;
  bool loaded_ = true;
};

}  // namespace Engine
