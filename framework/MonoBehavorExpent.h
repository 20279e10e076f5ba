#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace GameCore {

// Shortcuts on components.
class MonoBehavorExpent {
 public:
  // The component's transform as a UI rect, or null when it is a plain transform.
  static Engine::RectTransform* rectTransform(const Engine::Component* component) {
    return component ? dynamic_cast<Engine::RectTransform*>(component->transform()) : nullptr;
  }
  // Adds a T to the component's object.
  template <class T>
  static T* AddComponent(const Engine::Component* component) {
    return component ? component->gameObject()->AddComponent<T>() : nullptr;
  }
};

}  // namespace GameCore
