#include "ui/UIBasePanel.h"

#include "engine/core/GameObject.h"

namespace GameCore {

void UIBasePanel::Close() { gameObject()->SetActive(false); }

void UIBasePanel::Open() { gameObject()->SetActive(true); }

}  // namespace GameCore
