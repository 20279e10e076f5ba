/*
 * Starts the panel or node one of its own heights below 0 and moves it up to 0. A panel is opened
 * when the slide completes.
 */
#include "ui/UIShow_DownToCentent.h"

#include "engine/core/GameObject.h"
#include "ui/UIBasePanel.h"
#include "ui/UITransition.h"

namespace GameCore {

void UIShow_DownToCentent::Show(UIBasePanel& panel, float duration) const {
  Engine::Tween& tween =
      UITransition::SlideIn(*panel.transform(), false, -UITransition::RectSize(*panel.transform()).y, duration);
  tween.OnComplete(UITransition::OpenWhenDone(panel));
}

void UIShow_DownToCentent::Show(Engine::Transform& trans, float duration) const {
  // A plain node is activated before the slide starts.
  trans.gameObject()->SetActive(true);
  UITransition::SlideIn(trans, false, -UITransition::RectSize(trans).y, duration);
}

}  // namespace GameCore
