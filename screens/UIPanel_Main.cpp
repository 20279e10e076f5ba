#include "screens/UIPanel_Main.h"

#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_Main, "GameCode.UIPanel_Main", GameCore::UILayer::Low);

}  // namespace GameCode
