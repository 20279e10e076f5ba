/*
 * Works out the opacity and input state an object ends up with, by walking from it towards the
 * root and folding in the enabled groups found on the way.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace Engine {

REGISTER_COMPONENT(CanvasGroup, "Engine.CanvasGroup");

CanvasGroup::State CanvasGroup::Combined(const GameObject& object) {
  State s;
  if (count_ == 0) return s;
  for (const Transform* t = object.transform(); t; t = t->parent()) {
    bool stop = false;
    // Asked by every selectable every frame: the remembered list, without a copy.
    const std::vector<void*>& groups = t->gameObject()->ComponentsAs<CanvasGroup>();
    // The list holds two entries per component and the second is the CanvasGroup pointer, hence
    // the step of two.
    for (size_t i = 0; i + 1 < groups.size(); i += 2) {
      const CanvasGroup* g = static_cast<const CanvasGroup*>(groups[i + 1]);
      if (!g->enabled()) continue;
      s.alpha *= g->alpha.value();
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    // Tested after the inner loop, so a group that ignores its parents still counts, as do the
    // others on its object.
    if (stop) break;
  }
  return s;
}

void CanvasGroup::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("alpha", alpha)("interactable", interactable)("blocksRaycasts", blocksRaycasts)(
      "ignoreParentGroups", ignoreParentGroups);
}

}  // namespace Engine
