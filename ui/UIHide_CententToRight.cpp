/*
 * Slides a panel or node to the right, then closes the panel or deactivates the node when the
 * tween completes.
 */
#include "ui/UIHide_CententToRight.h"

#include "engine/core/GameObject.h"
#include "ui/UIBasePanel.h"
#include "ui/UITransition.h"

namespace GameCore {

void UIHide_CententToRight::Hide(UIBasePanel& panel, float duration) const {
  Engine::Transform& node = *panel.transform();
  // The width is used as it stands because right is positive x: 300 wide gives 300.
  UITransition::SlideOut(node, true, UITransition::RectSize(node).x, duration)
      .OnComplete(UITransition::CloseWhenDone(panel));
}

void UIHide_CententToRight::Hide(Engine::Transform& panel, float duration) const {
  UITransition::SlideOut(panel, true, UITransition::RectSize(panel).x, duration)
      .OnComplete(UITransition::SetActiveWhenDone(panel, false));
}

}  // namespace GameCore
