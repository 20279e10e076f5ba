/*
 * Puts the panel or node at local position zero with zero scale, then tweens the scale to one. A
 * panel is opened when the growth completes.
 */
#include "ui/UIShow_SizeToOne.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "ui/UIBasePanel.h"
#include "ui/UITransition.h"

namespace GameCore {

void UIShow_SizeToOne::Show(UIBasePanel& panel, float duration) const {
  Engine::Transform& node = *panel.transform();
  node.SetLocalScale(Engine::Vector3::zero());
  node.SetLocalPosition(Engine::Vector3::zero());
  Engine::Tweens::Scale(&node, Engine::Vector3::one(), duration).OnComplete(UITransition::OpenWhenDone(panel));
}

void UIShow_SizeToOne::Show(Engine::Transform& trans, float duration) const {
  trans.gameObject()->SetActive(true);
  // The start scale is set before the tween is made, so the growth begins at zero whatever scale
  // was left behind.
  trans.SetLocalScale(Engine::Vector3::zero());
  trans.SetLocalPosition(Engine::Vector3::zero());
  Engine::Tweens::Scale(&trans, Engine::Vector3::one(), duration);
}

}  // namespace GameCore
