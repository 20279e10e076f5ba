#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

// Finds and calls event handlers on UI objects. An event goes to every active handler
// component of one object; the hierarchy forms go to the first object up the parent
// chain that has such a handler.
class ExecuteEvents {
 public:
  template <class H>
  static std::vector<std::pair<Component*, H*>> Handlers(const GameObject* target) {
    std::vector<std::pair<Component*, H*>> found;
    if (!target || !target->IsAlive() || !target->activeInHierarchy()) return found;
    for (const auto& c : target->components())
      if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) found.emplace_back(c.get(), h);
    return found;
  }

  template <class H>
  static bool CanHandle(const GameObject* target) {
    return !Handlers<H>(target).empty();
  }

  // The first object from `root` up the parent chain with a handler of H, or null.
  template <class H>
  static GameObject* GetEventHandler(GameObject* root) {
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
      if (CanHandle<H>(t->gameObject())) return t->gameObject();
    return nullptr;
  }

  // Calls `fn` on every handler of H on `target`; false when there was none.
  template <class H>
  static bool Execute(GameObject* target, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
    auto handlers = Handlers<H>(target);
    for (auto& [component, handler] : handlers) {
      if (!component->IsAlive()) continue;
      H* h = handler;
      Runtime::Get().Guard([&] { (h->*fn)(data); });
    }
    return !handlers.empty();
  }

  // Executes on the first handler object up from `root`; returns that object or null.
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject* root, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
    GameObject* target = GetEventHandler<H>(root);
    if (target) Execute<H>(target, data, fn);
    return target;
  }
};

}  // namespace Engine
