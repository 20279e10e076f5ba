#include "game/Init.h"

#include <exception>
#include <optional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/sdk/LocalMaxSdk.h"
#include "framework/Message.h"
#include "audio/GameAudioManager.h"
#include "game/Game.h"
#include "game/Profile.h"
#include "screens/UIPanel_Debug.h"
#include "screens/UIPanel_Main.h"
#include "tutorial/GuidanceManager.h"
#include "ui/GameUIManager.h"
#include "ui/UINavigation.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarHarmController.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_COMPONENT(Init, "GameCode.Init");

void Init::Start() { StartCoroutine(StartRoutine()); }

Engine::Routine Init::StartRoutine() {
  InitManager();
  co_await Engine::NextFrame{};
  // Opening the first screen is still start-up: a broken panel stops the game as a
  // broken table does, rather than leaving it running with no screen.
  try {
    EnterApp();
  } catch (const std::exception& e) {
    GameCore::Game::FailStartup(e.what());
    throw;
  }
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
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->PlayBGM(BgmType::MainBGM);
  UIPanel_Debug::OpenInDevelopmentBuild();
  // A tutorial step on screen takes the confirm keys itself.
  GameCore::UINavigation::SetBlocker([] {
    GuidanceManager* guidance = GameCore::Game::GuidanceManager();
    return guidance && guidance->CurrentGuid();
  });
  // A full-screen ad has the keys while it shows, and in the frame after it closes, so
  // the press that closed it is not also a press on the screen beneath.
  GameCore::UINavigation::SetCover([shownFrame = std::optional<int>()]() mutable {
    const Engine::LocalMaxSdk* sdk = Engine::LocalMaxSdk::Local();
    const int frame = Engine::Time::frameCount();
    if (sdk && sdk->showing()) shownFrame = frame;
    return shownFrame && frame >= *shownFrame && frame - *shownFrame <= 1;
  });
  if (_enterOverride) {
    _enterOverride();
    return;
  }
  Profile* profile = GameCore::Game::Profile();
  if (!profile || !profile->userData().IsShowMainGuid) {
    if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->OpenPanel<UIPanel_Main>();
    return;
  }
  // The very first run plays the first level as the tutorial, with softened crashes.
  // The flag is cleared at once, so the next launch opens the menu even if this level
  // is not finished.
  GameCore::Game::StartLevel([] {
    if (PlayerManager* players = GameCore::Game::PlayerManager())
      if (PlayerCarController* car = players->CurPlayerCar())
        if (auto* harm = car->GetComponentInChildren<PlayerCarHarmController>()) harm->SetDamageReduction(true);
    if (Profile* p = GameCore::Game::Profile()) p->MainGuidSucceed();
  });
}

}  // namespace GameCode
