#include "screens/KeyboardPedals.h"

#include "engine/core/ComponentRegistry.h"
#include "game/Game.h"
#include "screens/UIPanel_Battle.h"
#include "ui/GameUIManager.h"

namespace GameCode {

REGISTER_COMPONENT(KeyboardPedals, "GameCode.KeyboardPedals");

void KeyboardPedals::Update() {
  if (_opened) return;
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  if (!ui) return;  // the root starts a frame after a scene run on its own
  _opened = true;
  if (!ui->IsActionPanel<UIPanel_Battle>()) ui->OpenPanel<UIPanel_Battle>();
}

void KeyboardPedals::OnDestroy() {
  if (!_opened) return;
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager())
    if (ui->IsActionPanel<UIPanel_Battle>()) ui->ClosePanel<UIPanel_Battle>();
}

}  // namespace GameCode
