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
  Calculate(root, 1);
  Control(root, 1);
}

void LayoutRebuilder::Calculate(RectTransform* rect, int axis) {
  if (!rect->gameObject()->activeInHierarchy()) return;
  for (int i = 0; i < rect->childCount(); ++i)
    if (auto* child = dynamic_cast<RectTransform*>(rect->GetChild(i))) Calculate(child, axis);
  for (size_t i = 0; i < rect->gameObject()->components().size(); ++i) {
    Component* c = rect->gameObject()->components()[i].get();
    auto* element = dynamic_cast<ILayoutElement*>(c);
    if (!element || !c->isActiveAndEnabled()) continue;
    if (axis == 0) {
      element->CalculateLayoutInputHorizontal();
    } else {
      element->CalculateLayoutInputVertical();
    }
  }
}

void LayoutRebuilder::Control(RectTransform* rect, int axis) {
  if (!rect->gameObject()->activeInHierarchy()) return;
  std::vector<ILayoutController*> controllers;
  for (const auto& c : rect->gameObject()->components())
    if (auto* controller = dynamic_cast<ILayoutController*>(c.get()); controller && c->isActiveAndEnabled())
      controllers.push_back(controller);
  for (int pass = 0; pass < 2; ++pass)
    for (ILayoutController* controller : controllers) {
      if (controller->controlsSelf() != (pass == 0)) continue;
      if (axis == 0) {
        controller->SetLayoutHorizontal();
      } else {
        controller->SetLayoutVertical();
      }
    }
  for (int i = 0; i < rect->childCount(); ++i)
    if (auto* child = dynamic_cast<RectTransform*>(rect->GetChild(i))) Control(child, axis);
}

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

std::uint64_t LayoutRebuilder::Signature(Component* controller) {
  auto* c = dynamic_cast<ILayoutController*>(controller);
  return c ? c->LayoutInputsSignature() : 0;
}

}  // namespace Engine
