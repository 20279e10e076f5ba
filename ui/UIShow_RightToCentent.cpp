/*
 * Starts the panel or node at plus one of its own widths and moves it left to 0. A panel is opened
 * when the slide completes.
 */
#include "ui/UIShow_RightToCentent.h"

#include "engine/core/GameObject.h"
#include "ui/UIBasePanel.h"
#include "ui/UITransition.h"

namespace GameCore {

void UIShow_RightToCentent::Show(UIBasePanel& panel, float duration) const {
  Engine::Tween& tween =
      UITransition::SlideIn(*panel.transform(), true, UITransition::RectSize(*panel.transform()).x, duration);
  tween.OnComplete(UITransition::OpenWhenDone(panel));
}

void UIShow_RightToCentent::Show(Engine::Transform& trans, float duration) const {
  // A plain node is activated before the slide starts.
  trans.gameObject()->SetActive(true);
  UITransition::SlideIn(trans, true, UITransition::RectSize(trans).x, duration);
}

}  // namespace GameCore
