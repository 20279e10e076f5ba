#include "screens/UPanel_SelectLv.h"

#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(UPanel_SelectLv, "GameCode.UPanel_SelectLv", GameCore::UILayer::Middle);

}  // namespace GameCode
