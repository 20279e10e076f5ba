/*
 * Starts the panel or node one of its own widths to the left of 0 and moves it right to 0. A panel
 * is opened when the slide completes.
 */
#include "ui/UIShow_LeftToCentent.h"

#include "engine/core/GameObject.h"
#include "ui/UIBasePanel.h"
#include "ui/UITransition.h"

namespace GameCore {

void UIShow_LeftToCentent::Show(UIBasePanel& panel, float duration) const {
  Engine::Tween& tween =
      UITransition::SlideIn(*panel.transform(), true, -UITransition::RectSize(*panel.transform()).x, duration);
  tween.OnComplete(UITransition::OpenWhenDone(panel));
}

void UIShow_LeftToCentent::Show(Engine::Transform& trans, float duration) const {
  // A plain node is activated before the slide starts.
  trans.gameObject()->SetActive(true);
  UITransition::SlideIn(trans, true, -UITransition::RectSize(trans).x, duration);
}

}  // namespace GameCore
