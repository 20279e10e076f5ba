#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace Engine {

class Scene;
class Transform;

// A named node of a scene: a transform, a list of components, an active flag.
// Game objects are owned by the runtime; code keeps them across frames as Ref<GameObject>.
class GameObject final : public Object {
 public:
  // Creates an empty object in the active scene.
  static GameObject* Create(std::string name = "GameObject");
  // Finds an active object by path from a scene root: "Game/UIManager".
  static GameObject* Find(std::string_view path);
  static GameObject* FindWithTag(std::string_view tag);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    ++layerChanges_;
  }
  // Engine use: how many layer changes any object has had; unchanged, no layer moved.
  static unsigned long long layerChanges() { return layerChanges_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // True from the moment its destruction begins (its OnDisable and OnDestroy see it).
  bool isDestroying() const { return destroyQueued_; }
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  // Finds a descendant by a path of child names: "Center/Txt_Message".
  GameObject* FindChild(std::string_view path) const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    raw->callbacks_ = Callbacks::Of<T>();
    Attach(std::move(owned));
    return raw;
  }
  // Adds a component by its registered type name; null for an unknown name.
  Component* AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    // Lookups repeat every frame (UI layout, drawing); a miss costs a dynamic_cast per
    // component, so answers are remembered until the component list changes.
    const std::type_info* key = &typeid(T);
    for (const auto& [type, found] : lookups_)
      if (type == key) return static_cast<T*>(found);
    T* result = nullptr;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) {
        result = t;
        break;
      }
    lookups_.emplace_back(key, static_cast<void*>(result));
    return result;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    const std::type_info* key = &typeid(T);
    const std::vector<void*>* found = nullptr;
    for (const auto& [type, list] : manyLookups_)
      if (type == key) found = &list;
    if (!found) {
      std::vector<void*> list;
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) list.push_back(static_cast<void*>(t));
      manyLookups_.emplace_back(key, std::move(list));
      found = &manyLookups_.back().second;
    }
    std::vector<T*> out;
    out.reserve(found->size());
    for (void* p : *found) out.push_back(static_cast<T*>(p));
    return out;
  }
  // Per-frame form of GetComponents for interfaces: the remembered list, alternating
  // each component and its T, made without a list or a cast. Valid until components
  // come or go: do not add or remove any while walking it.
  template <class T>
  const std::vector<void*>& ComponentsAs() const {
    const std::type_info* key = &typeid(std::pair<Component*, T*>);
    for (const auto& [type, list] : manyLookups_)
      if (type == key) return list;
    std::vector<void*> list;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) {
        list.push_back(static_cast<void*>(c.get()));
        list.push_back(static_cast<void*>(t));
      }
    manyLookups_.emplace_back(key, std::move(list));
    return manyLookups_.back().second;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Engine use: forgets remembered lookups when components come or go.
  void InvalidateLookups() {
    NoteTreeChange();
    lookups_.clear();
    manyLookups_.clear();
    listensKnown_ = false;
  }
  // Engine use: the callbacks (Callbacks::k...) any of its components overrides.
  std::uint32_t listens() const {
    if (!listensKnown_) {
      listens_ = 0;
      for (auto& c : components_) listens_ |= c->callbacks_;
      listensKnown_ = true;
    }
    return listens_;
  }
  // Engine use: whether this object belongs to a scene that runs (not a loaded template).
  bool IsLive() const;
  // Engine use, while building from a file: before anything wakes.
  void SetActiveSelfUnwoken(bool active) {
    activeSelf_ = active;
    NoteTreeChange();
  }
  // Swaps the plain transform for a registered subclass (a UI rect) while building.
  void ReplaceTransform(const std::string& typeName);
  void SetSceneRecursive(Scene* scene);

 private:
  friend class Runtime;
  friend class Transform;
  friend class ObjectBuilder;

  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy();
  void NoteTreeChange();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  static inline unsigned long long layerChanges_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyQueued_ = false;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<std::pair<const std::type_info*, void*>> lookups_;
  // A deque: lists handed out stay put while others are added.
  mutable std::deque<std::pair<const std::type_info*, std::vector<void*>>> manyLookups_;
  mutable std::uint32_t listens_ = 0;
  mutable bool listensKnown_ = false;
};

// Copies an object (a loaded template or a live object) with its children into the
// active scene, or under `parent`. The copy is named like the original plus "(Clone)".
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& original, Transform* parent = nullptr);

// Marks an object or component for destruction at the end of this frame, or after
// `delay` seconds of game time.
void Destroy(Object* object, float delay = 0);
inline void Destroy(GameObject* object, float delay = 0) { Destroy(static_cast<Object*>(object), delay); }
// Moves a root object (and its children) out of the scenes that loads replace.
void DontDestroyOnLoad(GameObject* object);

// Read by drawing, audio and the frame passes many times a frame: inline.
inline Transform* Component::transform() const { return gameObject_->transform(); }
inline bool Component::isActiveAndEnabled() const { return gameObject_->activeInHierarchy() && !destroyQueued_; }

}  // namespace Engine

#define TR_GAMEOBJECT_DEFINED
#include "engine/core/Transform.h"
#include "engine/core/GameObjectInline.h"
