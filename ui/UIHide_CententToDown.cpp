/*
 * Slides a panel or node down, then closes the panel or deactivates the node when the tween
 * completes.
 */
#include "ui/UIHide_CententToDown.h"

#include "engine/core/GameObject.h"
#include "ui/UIBasePanel.h"
#include "ui/UITransition.h"

namespace GameCore {

void UIHide_CententToDown::Hide(UIBasePanel& panel, float duration) const {
  Engine::Transform& node = *panel.transform();
  // The height is negated because down is negative y: a node 200 high gets -200.
  UITransition::SlideOut(node, false, -UITransition::RectSize(node).y, duration)
      .OnComplete(UITransition::CloseWhenDone(panel));
}

void UIHide_CententToDown::Hide(Engine::Transform& panel, float duration) const {
  UITransition::SlideOut(panel, false, -UITransition::RectSize(panel).y, duration)
      .OnComplete(UITransition::SetActiveWhenDone(panel, false));
}

}  // namespace GameCore
