/*
 * Looks up, switches on and off, equips, clones and discards game objects, working on the
 * runtime's object list and the transform tree. An object's own switch is activeSelf_;
 * activeInHierarchy_ caches it combined with its ancestors' switches, so a change is pushed down
 * through the children. Added components pass through Attach, which forgets remembered lookups
 * before the runtime hears of the newcomer. Cloning goes through ObjectBuilder, whose callback
 * names and places the copy.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return Runtime::Get().NewObject(std::move(name), nullptr); }

// Only the first segment is matched against parentless objects; FindChild resolves the rest. For
// "Game/UIManager" a root "Game" is sought, then "UIManager" below it. A matching root without
// that child doesn't end the search, so several roots may share a name.
GameObject* GameObject::Find(std::string_view path) {
  if (!path.empty() && path[0] == '/') path.remove_prefix(1);
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& o : Runtime::Get().objects()) {
    GameObject* go = o.get();
    if (!go->IsAlive() || go->destroyQueued_ || !go->IsLive() || go->transform()->parent()) continue;
    if (go->name() != first || !go->activeInHierarchy()) continue;
    if (slash == std::string_view::npos) return go;
    if (GameObject* found = go->FindChild(path.substr(slash + 1)); found && found->activeInHierarchy()) return found;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (auto& o : Runtime::Get().objects()) {
    GameObject* go = o.get();
    if (go->IsAlive() && !go->destroyQueued_ && go->IsLive() && go->activeInHierarchy() && go->tag() == tag) return go;
  }
  return nullptr;
}

// An object with no scene counts as not live, so Find and FindWithTag pass over it as they do over
// templates.
bool GameObject::IsLive() const { return scene_ && scene_->kind() != Scene::Kind::Templates; }

GameObject* GameObject::FindChild(std::string_view path) const {
  Transform* t = transform_->Find(path);
  return t ? t->gameObject() : nullptr;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The flags of the whole subtree are updated first, so the runtime finds them settled.
  RefreshActiveInHierarchy();
  Runtime::Get().RefreshActivation(*this);
}

void GameObject::NoteTreeChange() { Transform::TreeChanged(transform_); }

void GameObject::RefreshActiveInHierarchy() {
  Transform* parent = transform_->parent();
  // Reads the parent's cached flag instead of climbing the tree, so parents must be refreshed
  // before their children. A child with activeSelf_ true under an inactive parent gets false.
  const bool active = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  const bool changed = active != activeInHierarchy_;
  if (changed) Transform::TreeChanged(transform_);
  activeInHierarchy_ = active;
  // Started behaviours join or leave the per-frame lists (those not started join at Start).
  if (changed)
    for (auto& c : components_)
      if (c->callbacks_ & Callbacks::kBehaviour) {
        auto& b = static_cast<Behaviour&>(*c);
        if (b.started_) Runtime::Get().RefreshAwake(b);
      }
  // Runs even when this object's flag stayed the same, so a stale flag deeper down is still
  // corrected.
  for (Transform* child : transform_->children_) child->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (Transform* child : transform_->children_) child->gameObject()->SetSceneRecursive(scene);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  // The first transform attached becomes the object's own; a later one is just another entry in
  // the list.
  if (auto* t = dynamic_cast<Transform*>(&c); t && !transform_) transform_ = t;
  components_.push_back(std::move(component));
  // A remembered miss would otherwise hide the new component from GetComponent.
  InvalidateLookups();
  Runtime::Get().Attach(c);
}

Component* GameObject::AddComponent(std::string_view typeName) {
  auto created = ComponentRegistry::Create(typeName);
  if (!created) return nullptr;
  Component* raw = created.get();
  Attach(std::move(created));
  return raw;
}

void GameObject::ReplaceTransform(const std::string& typeName) {
  auto created = ComponentRegistry::Create(typeName);
  auto* replacement = dynamic_cast<Transform*>(created.get());
  if (!replacement) {
    Debug::LogError("\"" + typeName + "\" is not a transform type; " + name_ + " keeps a plain one");
    return;
  }
  // Only while building: the plain transform has no parent or children yet.
  created.release();
  std::unique_ptr<Component> owned(replacement);
  replacement->gameObject_ = this;
  // The number must be copied before the next assignment, which destroys the plain transform in
  // slot 0.
  replacement->sequence_ = components_[0]->sequence_;
  components_[0] = std::move(owned);
  transform_ = replacement;
  InvalidateLookups();
}

namespace {
// Without a parent the copy goes to the scene for new objects. The name is set before `place`
// runs, and `place` may be empty.
GameObject* CloneInto(const GameObject& original, Transform* parent, const std::function<void(GameObject&)>& place) {
  Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::SceneForNewObjects();
  return ObjectBuilder::Clone(original, scene, parent, [&](GameObject& copy) {
    copy.SetName(original.name() + "(Clone)");
    if (place) place(copy);
  });
}
}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) { return CloneInto(original, parent, nullptr); }

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  // Placed before it wakes, so Awake already sees the final pose.
  return CloneInto(original, parent, [&](GameObject& copy) {
    copy.transform()->SetPosition(position);
    copy.transform()->SetRotation(rotation);
  });
}

void Destroy(Object* object, float delay) { Runtime::Get().QueueDestroy(object, delay); }

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // A child cannot leave its parent's scene: the whole tree is kept.
  Transform* root = object->transform()->root();
  root->gameObject()->SetSceneRecursive(SceneManager::DontDestroyOnLoadScene());
}

}  // namespace Engine
