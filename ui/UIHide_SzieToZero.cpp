/*
 * Centres a panel or node, shrinks it to zero scale, then closes the panel or deactivates the node
 * when the tween completes.
 */
#include "ui/UIHide_SzieToZero.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "ui/UIBasePanel.h"
#include "ui/UITransition.h"

namespace GameCore {

void UIHide_SzieToZero::Hide(UIBasePanel& panel, float duration) const {
  Engine::Transform& node = *panel.transform();
  // Set at once, not tweened: a panel standing off centre jumps there before it starts to shrink.
  node.SetLocalPosition(Engine::Vector3::zero());
  Engine::Tweens::Scale(&node, Engine::Vector3::zero(), duration).OnComplete(UITransition::CloseWhenDone(panel));
}

void UIHide_SzieToZero::Hide(Engine::Transform& panel, float duration) const {
  panel.SetLocalPosition(Engine::Vector3::zero());
  Engine::Tweens::Scale(&panel, Engine::Vector3::zero(), duration)
      .OnComplete(UITransition::SetActiveWhenDone(panel, false));
}

}  // namespace GameCore
