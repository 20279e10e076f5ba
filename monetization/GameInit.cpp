#include "monetization/GameInit.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <stdexcept>

namespace GameCode {

REGISTER_COMPONENT(GameInit, "GameCode.GameInit");

void GameInit::Awake() { Engine::Application::SetTargetFrameRate(60); }

void GameInit::Start() {
  _load = Engine::SceneManager::LoadSceneAsync(1, Engine::LoadSceneMode::Single);
  _load->SetAllowSceneActivation(false);
}

void GameInit::Update() {
  // Without the game scene the boot scene would sit there for ever: a failed start-up.
  if (_load && _load->isDone() && _load->failed()) {
    _load = nullptr;
    throw std::runtime_error("the game scene (build index 1) could not be loaded");
  }
  if (_load && !_load->allowSceneActivation() && _load->progress() >= 0.9f) LoadNext();
}

void GameInit::LoadNext() {
  if (_load) _load->SetAllowSceneActivation(true);
}

}  // namespace GameCode
