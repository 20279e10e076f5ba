/*
 * Runs layout over a tree of rects and finds the rect where a run has to start. Calculate climbs
 * from the leaves so that parents can add up fresh child sizes, and Control descends from the root
 * so that children work within sizes already set. MarkLayoutForRebuild only queues the outermost
 * affected rect with the UIEventSystem, while ForceRebuildLayoutImmediate does the work before it
 * returns.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

namespace Engine {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root) return;
  Calculate(root, 0);
  Control(root, 0);
  // Heights are calculated only now, because they may depend on the widths just set.
  Calculate(root, 1);
  Control(root, 1);
}

void LayoutRebuilder::Calculate(RectTransform* rect, int axis) {
  if (!rect->gameObject()->activeInHierarchy()) return;
  for (int i = 0; i < rect->childCount(); ++i)
    if (auto* child = AsRect(rect->GetChild(i))) Calculate(child, axis);
  const std::vector<void*>& elements = rect->gameObject()->ComponentsAs<ILayoutElement>();
  // Entries come in pairs: the Component at i and the same object as ILayoutElement at i + 1. The
  // two addresses can differ under multiple inheritance, so each is cast back to its own type.
  for (size_t i = 0; i + 1 < elements.size(); i += 2) {
    auto* c = static_cast<Component*>(elements[i]);
    auto* element = static_cast<ILayoutElement*>(elements[i + 1]);
    if (!c->isActiveAndEnabled()) continue;
    if (axis == 0) {
      element->CalculateLayoutInputHorizontal();
    } else {
      element->CalculateLayoutInputVertical();
    }
  }
}

void LayoutRebuilder::Control(RectTransform* rect, int axis) {
  if (!rect->gameObject()->activeInHierarchy()) return;
  const std::vector<void*>& controllers = rect->gameObject()->ComponentsAs<ILayoutController>();
  // Pass 0 runs the controllers that size their own rect, pass 1 the others, which then place
  // children inside the final size.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i + 1 < controllers.size(); i += 2) {
      if (!static_cast<Component*>(controllers[i])->isActiveAndEnabled()) continue;
      auto* controller = static_cast<ILayoutController*>(controllers[i + 1]);
      if (controller->controlsSelf() != (pass == 0)) continue;
      if (axis == 0) {
        controller->SetLayoutHorizontal();
      } else {
        controller->SetLayoutVertical();
      }
    }
  // Comes after this rect's controllers, since they may have just resized the children.
  for (int i = 0; i < rect->childCount(); ++i)
    if (auto* child = AsRect(rect->GetChild(i))) Control(child, axis);
}

// For a rect in a row group inside a column group this returns the column's rect. A parent without
// an enabled group ends the climb, even if there is another group further up.
RectTransform* LayoutRebuilder::FindLayoutRoot(RectTransform* rect) {
  RectTransform* root = rect;
  while (root) {
    RectTransform* parent = root->parentRectTransform();
    if (!parent) break;
    LayoutGroup* group = parent->gameObject()->GetComponent<LayoutGroup>();
    if (!group || !group->isActiveAndEnabled()) break;
    root = parent;
  }
  return root;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (rect) UIEventSystem::Get().MarkLayoutDirty(FindLayoutRoot(rect));
}

// Finds the controller's interface by its component address; a component that is no layout
// controller gives 0.
std::uint64_t LayoutRebuilder::Signature(Component* controller) {
  const std::vector<void*>& controllers = controller->gameObject()->ComponentsAs<ILayoutController>();
  for (size_t i = 0; i + 1 < controllers.size(); i += 2)
    if (controllers[i] == controller) return static_cast<ILayoutController*>(controllers[i + 1])->LayoutInputsSignature();
  return 0;
}

}  // namespace Engine
