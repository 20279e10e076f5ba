#include "screens/UIPanel_EnelessSettle.h"

#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_EnelessSettle, "GameCode.UIPanel_EnelessSettle", GameCore::UILayer::High);

void UIPanel_EnelessSettle::Show() {}
void UIPanel_EnelessSettle::ShowBack() {}
void UIPanel_EnelessSettle::OnClick_Btn_Return() {}
void UIPanel_EnelessSettle::ViewAD() {}
void UIPanel_EnelessSettle::Open() { UIBasePanel::Open(); }
void UIPanel_EnelessSettle::Close() { UIBasePanel::Close(); }
void UIPanel_EnelessSettle::Awake() {}
void UIPanel_EnelessSettle::Start() {}
void UIPanel_EnelessSettle::Update() {}

}  // namespace GameCode
