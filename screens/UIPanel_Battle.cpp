#include "screens/UIPanel_Battle.h"

#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_Battle, "GameCode.UIPanel_Battle", GameCore::UILayer::Middle);

void UIPanel_Battle::OnClickController(bool) {}
void UIPanel_Battle::PlayGetGoldAni(Engine::Transform*, Engine::Camera*, int) {}
void UIPanel_Battle::Pause() {}
void UIPanel_Battle::ShowNitrogenHint(int, float) {}
void UIPanel_Battle::ShowJetHint(float) {}
void UIPanel_Battle::Open() { UIBasePanel::Open(); }
void UIPanel_Battle::Close() { UIBasePanel::Close(); }
void UIPanel_Battle::Reset() {}
void UIPanel_Battle::Awake() {}
void UIPanel_Battle::Start() {}
void UIPanel_Battle::Update() {}
void UIPanel_Battle::OnDisable() {}
void UIPanel_Battle::OnDestroy() {}

}  // namespace GameCode
