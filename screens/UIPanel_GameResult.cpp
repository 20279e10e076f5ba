#include "screens/UIPanel_GameResult.h"

namespace GameCode {

void UIPanel_GameResult::Awake() {}
void UIPanel_GameResult::Update() {}
void UIPanel_GameResult::OnDestroy() {}

}  // namespace GameCode
