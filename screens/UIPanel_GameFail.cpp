#include "screens/UIPanel_GameFail.h"

#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_GameFail, "GameCode.UIPanel_GameFail", GameCore::UILayer::Middle);

void UIPanel_GameFail::Show() {}
void UIPanel_GameFail::OnClickBtn_TryAgain() {}
void UIPanel_GameFail::OnClickBtn_Return() {}
void UIPanel_GameFail::OnClickBtn_SuperStart() {}
void UIPanel_GameFail::Open() { UIBasePanel::Open(); }
void UIPanel_GameFail::Close() { UIBasePanel::Close(); }
void UIPanel_GameFail::Awake() {}

}  // namespace GameCode
