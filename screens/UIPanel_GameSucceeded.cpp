#include "screens/UIPanel_GameSucceeded.h"

#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_GameSucceeded, "GameCode.UIPanel_GameSucceeded", GameCore::UILayer::High);

void UIPanel_GameSucceeded::Show() {}
void UIPanel_GameSucceeded::ShowBack() {}
void UIPanel_GameSucceeded::OnClick_Btn_Return() {}
void UIPanel_GameSucceeded::ViewAD() {}
void UIPanel_GameSucceeded::OnClick_Btn_Next() {}
void UIPanel_GameSucceeded::Open() { UIBasePanel::Open(); }
void UIPanel_GameSucceeded::Close() { UIBasePanel::Close(); }
void UIPanel_GameSucceeded::Awake() {}
void UIPanel_GameSucceeded::Start() {}
void UIPanel_GameSucceeded::Update() {}

}  // namespace GameCode
