#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Callbacks.h"
#include "engine/core/Object.h"

namespace Engine {

class Fields;
class GameObject;
class Transform;

// Something attached to a game object. Lifecycle callbacks run for every component,
// so engine components (bodies, colliders, renderers) can join and leave their
// systems; per-frame callbacks belong to Behaviour.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Fields that scene and template files may set, by name. Subclasses call their
  // base's Describe first.
  virtual void Describe(Fields& fields) {}
  // Lower numbers run first within each callback; ties run in creation order.
  virtual int ExecutionOrder() const { return 0; }
  // Whether the component takes part right now: its object is active in the
  // hierarchy and, for a behaviour, it is enabled.
  virtual bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // The callbacks its type overrides (Callbacks::k...).
  std::uint32_t callbacks() const { return callbacks_; }

 private:
  friend class GameObject;
  friend class Runtime;
  friend class Behaviour;
  friend class ComponentRegistry;

  GameObject* gameObject_ = nullptr;
  unsigned long long sequence_ = 0;
  std::uint32_t callbacks_ = Callbacks::kUnknown;  // creation order, for ties in execution order
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not since
  bool destroyQueued_ = false;
};

}  // namespace Engine

// The template members above are defined with GameObject.
#include "engine/core/GameObject.h"
