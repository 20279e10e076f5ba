#include "screens/UIPanel_GameResultIcon.h"

#include "engine/core/ComponentRegistry.h"

namespace GameCode {

REGISTER_COMPONENT(UIPanel_GameResultIcon, "GameCode.UIPanel_GameResultIcon");

void UIPanel_GameResultIcon::SetTrigger(const std::string& trigger) { _state = trigger; }
void UIPanel_GameResultIcon::Awake() {}
void UIPanel_GameResultIcon::Update() {}

}  // namespace GameCode
