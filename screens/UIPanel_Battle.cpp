#include "screens/UIPanel_Battle.h"

#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_Battle, "GameCode.UIPanel_Battle", GameCore::UILayer::Middle);

}  // namespace GameCode
