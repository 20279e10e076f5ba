/*
 * Shows with no tween: a panel is opened and a plain node's object is activated straight away.
 */
#include "ui/UIShow_Default.h"

#include "engine/core/GameObject.h"
#include "ui/UIBasePanel.h"

namespace GameCore {

void UIShow_Default::Show(UIBasePanel& panel, float duration) const { panel.Open(); }

void UIShow_Default::Show(Engine::Transform& trans, float duration) const { trans.gameObject()->SetActive(true); }

}  // namespace GameCore
