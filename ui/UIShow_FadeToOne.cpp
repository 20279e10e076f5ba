/*
 * Fades a canvas group from 0 to 1 and leaves the opening or activation to the tween's completion
 * action.
 */
#include "ui/UIShow_FadeToOne.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UIBasePanel.h"
#include "ui/UITransition.h"

namespace GameCore {

void UIShow_FadeToOne::Show(UIBasePanel& panel, float duration) const {
  Engine::CanvasGroup& group = UITransition::Group(*panel.gameObject());
  // The fade starts from the group's current alpha, so a group left at 1 would show no change
  // without this reset.
  group.alpha = 0;
  UITransition::FadeGroup(group, 1, duration).SetUpdate(realTime_).OnComplete(UITransition::OpenWhenDone(panel));
}

void UIShow_FadeToOne::Show(Engine::Transform& trans, float duration) const {
  Engine::CanvasGroup& group = UITransition::Group(*trans.gameObject());
  group.alpha = 0;
  UITransition::FadeGroup(group, 1, duration).SetUpdate(realTime_).OnComplete(UITransition::SetActiveWhenDone(trans, true));
}

}  // namespace GameCore
