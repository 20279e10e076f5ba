#include "monetization/GameInit.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace GameCode {

REGISTER_COMPONENT(GameInit, "GameCode.GameInit");

void GameInit::Awake() { Engine::Application::SetTargetFrameRate(60); }

void GameInit::Start() {
  _load = Engine::SceneManager::LoadSceneAsync(1, Engine::LoadSceneMode::Single);
  _load->SetAllowSceneActivation(false);
}

void GameInit::Update() {
  if (_load && !_load->allowSceneActivation() && _load->progress() >= 0.9f) LoadNext();
}

void GameInit::LoadNext() {
  if (_load) _load->SetAllowSceneActivation(true);
}

}  // namespace GameCode
