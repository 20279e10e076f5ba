/*
 * Hides without a transition: the panel is closed or the node deactivated before the call returns.
 */
#include "ui/UIHide_Default.h"

#include "engine/core/GameObject.h"
#include "ui/UIBasePanel.h"

namespace GameCore {

void UIHide_Default::Hide(UIBasePanel& panel, float duration) const { panel.Close(); }

void UIHide_Default::Hide(Engine::Transform& panel, float duration) const { panel.gameObject()->SetActive(false); }

}  // namespace GameCore
