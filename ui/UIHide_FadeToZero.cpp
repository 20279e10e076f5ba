/*
 * Fades a panel or node out through its canvas group, then closes or deactivates it on completion;
 * realTime_ sets the clock for both fades.
 */
#include "ui/UIHide_FadeToZero.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UIBasePanel.h"
#include "ui/UITransition.h"

namespace GameCore {

void UIHide_FadeToZero::Hide(UIBasePanel& panel, float duration) const {
  Engine::CanvasGroup& group = UITransition::Group(*panel.gameObject());
  // A fade-in still running would fight this fade for the opacity.
  Engine::Tweens::Kill(&group);
  group.alpha = 1;
  // The callback runs later, so it holds a Ref and tests it before touching the group.
  Engine::Ref<Engine::CanvasGroup> groupRef = &group;
  auto close = UITransition::CloseWhenDone(panel);
  UITransition::FadeGroup(group, 0, duration).SetUpdate(realTime_).OnComplete([close, groupRef] {
    // Closing comes first, so the opacity is restored after the panel has been closed.
    close();
    if (groupRef) groupRef->alpha = 1;
  });
}

void UIHide_FadeToZero::Hide(Engine::Transform& panel, float duration) const {
  Engine::CanvasGroup& group = UITransition::Group(*panel.gameObject());
  group.alpha = 1;
  UITransition::FadeGroup(group, 0, duration).SetUpdate(realTime_).OnComplete(UITransition::SetActiveWhenDone(panel, false));
}

}  // namespace GameCore
