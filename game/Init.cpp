#include "game/Init.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "screens/UIPanel_Main.h"
#include "ui/GameUIManager.h"

namespace GameCode {

REGISTER_COMPONENT(Init, "GameCode.Init");

void Init::Start() { StartCoroutine(StartRoutine()); }

Engine::Routine Init::StartRoutine() {
  InitManager();
  co_await Engine::NextFrame{};
  EnterApp();
}

void Init::InitManager() {
  Engine::GameObject* prefab = Engine::Resources::Load<Engine::GameObject>("Game");
  if (!prefab) {
    GameCore::Message::Error("The root template \"Game\" is missing from the resources");
    return;
  }
  Engine::GameObject* root = Engine::Instantiate(*prefab, Engine::Vector3::zero(), Engine::Quaternion::identity());
  root->SetName(prefab->name());
}

void Init::EnterApp() {
  Engine::Application::SetTargetFrameRate(60);
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->OpenPanel<UIPanel_Main>();
}

}  // namespace GameCode
