// Plays the first level offscreen with the built-in driver and saves what the player
// sees mid-level, on the success screen and on the failure screen:
//   result_screenshots OUT_PREFIX [WIDTH HEIGHT]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "app/GameApp.h"
#include "app/TrackBot.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SdlRenderer.h"
#include "engine/sdk/HouseAdOverlay.h"
#include "engine/sdk/LocalMaxSdk.h"
#include "engine/ui/Button.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "game/AwardType.h"
#include "game/Game.h"
#include "game/GameGoldManager.h"
#include "level/LevelController.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UIPanel_EnelessSettle.h"
#include "screens/UIPanel_GameFail.h"
#include "screens/UIPanel_Main.h"
#include "screens/UIPanel_SelectCar.h"
#include "screens/UPanel_SelectLv.h"
#include "screens/UIPanel_GameSucceeded.h"
#include "ui/GameUIManager.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarHarmController.h"
#include "vehicle/PlayerManager.h"

namespace {

// Borrowed from main, whose local smart pointer owns the renderer. Frame and Save use it without a
// check, so main must set it before the first of either.
Engine::SdlRenderer* g_renderer = nullptr;

// The step is fixed at 1/60 s, so the frame counts in this program are game time whatever the
// machine's real speed: 60 frames are one second.
void Frame() {
  g_renderer->Clear(Engine::Color(0, 0, 0, 1));
  Engine::Runtime::Get().Tick(1.0f / 60.0f);
}

// The condition is tested before each frame, so one that already holds costs no frame, and once
// more after the last, so one met by the final frame still counts. With a condition that is never
// true it is a plain wait of the given number of frames.
bool Until(const std::function<bool()>& done, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

// Null until there is a player manager with a current car. It is looked up on each call, so no
// pointer is kept across a restart or a change of level.
GameCode::PlayerCarController* Car() {
  auto* players = GameCore::Game::PlayerManager();
  return players ? players->CurPlayerCar() : nullptr;
}

// The driver holds the pedals through the keys, as a player would.
void Drive(int frames, const std::function<bool()>& done = [] { return false; }) {
  TrackBot bot;
  PedalFrame held;
  for (int i = 0; i < frames && !done(); ++i) {
    PedalFrame want = Car() ? bot.Decide(*Car(), false) : PedalFrame{};
    // Only a change of pedal is queued: an accelerator wanted for 100 frames running gives one key
    // press, not 100.
    if (want.accelerator != held.accelerator) Engine::Input::QueueKey(Engine::KeyCode::D, want.accelerator);
    if (want.brake != held.brake) Engine::Input::QueueKey(Engine::KeyCode::A, want.brake);
    held = want;
    Frame();
  }
  // Both keys are let go even if the loop ended with one down; the next Drive starts from a fresh
  // held state and would not know to release it.
  Engine::Input::QueueKey(Engine::KeyCode::D, false);
  Engine::Input::QueueKey(Engine::KeyCode::A, false);
}

// A paced ad may cover the screen: it is closed as a player would, once it lets them.
void CloseAds() {
  // The result is taken from the ad seen before the press, so after a press at least one more
  // frame runs before its absence is confirmed. The limit of 2400 frames is 40 seconds of game
  // time.
  Until([] {
    Engine::HouseAdOverlay* ad = Engine::LocalMaxSdk::Local() ? Engine::LocalMaxSdk::Local()->showing() : nullptr;
    if (ad && ad->closeButton() && ad->closeButton()->gameObject()->activeInHierarchy()) ad->closeButton()->Press();
    return !ad;
  }, 60 * 40);
}

bool Save(const std::string& file) {
  std::string error;
  if (g_renderer->SaveScreenshot(file, &error)) return true;
  std::fprintf(stderr, "could not save %s: %s\n", file.c_str(), error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string prefix = argc > 1 ? argv[1] : "screens";
  // The size is taken only when both numbers are given: with a prefix and a width alone argc is 3,
  // and the picture stays 1280 by 720.
  const int width = argc > 3 ? std::atoi(argv[2]) : 1280;
  const int height = argc > 3 ? std::atoi(argv[3]) : 720;
  std::string error;
  // The process id in the name keeps runs at the same time out of each other's saved data.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("result_screenshots_" + std::to_string(getpid()));
  // The directory has to exist before user.dat is opened in it. The stream below is a temporary,
  // so the file is closed before GameApp::Start gets the directory.
  std::filesystem::create_directories(data);
  // A returning player who has seen every guide, so the screens show as they play.
  std::ofstream(data / "user.dat") << R"({"IsShowMainGuid": false, "IsShowHpGuid": false, "IsShowMascotGuid": false,
    "IsShowAcceleratorGuid": false, "IsShowBrakeGuid": false, "IsShowUpGradeGuid": false,
    "IsShowFlipForwardGuid": false, "IsShowFlipBackGuid": false, "IsShowMainMenuGuid": false})";
  GameLaunch launch;
  launch.executable = argv[0];
  launch.dataDir = data.string();
  if (!GameApp::Start(launch, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  auto renderer = Engine::SdlRenderer::Offscreen(width, height, &error);
  if (!renderer) {
    std::fprintf(stderr, "no offscreen renderer: %s\n", error.c_str());
    return 1;
  }
  g_renderer = renderer.get();
  Engine::Runtime::Get().SetRenderer(renderer.get());
  // A lookup rather than a stored pointer, because the first wait below may begin before there is
  // a manager.
  auto ui = [] { return GameCore::Game::UIManager(); };
  Until([&] { return ui() && ui()->IsActionPanel<GameCode::UIPanel_Main>(); }, 900);
  // As a player starts a level: the menu left for the garage, and its Select.
  ui()->ClosePanel<GameCode::UIPanel_Main>();
  GameCode::UPanel_SelectLv::EnterGame(0, false);
  Until([] { return false; }, 2);
  ui()->GetPanel<GameCode::UIPanel_SelectCar>()->Btn_Select()->Press();
  Until([&] { return Car() && ui() && ui()->IsActionPanel<GameCode::UIPanel_Battle>(); }, 600);
  if (!Car()) {
    std::fprintf(stderr, "the first level did not start\n");
    return 1;
  }
  // Two mascots and some gold on the way, as a player would gather them.
  for (int i = 0; i < 2; ++i) {
    GameCore::Game::GoldManager()->AddGold(200, GameCore::AwardType::Levle);
    GameCore::Game::EventSystem()->InvokeEvent(GameCode::EventKey::Game::Get_Mascot);
  }
  // With the two rounds of 200 above, 485 gold is handed to AddGold in this level.
  GameCore::Game::GoldManager()->AddGold(85, GameCore::AwardType::Levle);
  Drive(330);
  bool ok = Save(prefix + "-hud.png");

  auto* level = GameCode::LevelController::Instance();
  // Ends as soon as the level reports success, or after 3600 frames, one minute of game time.
  Drive(60 * 60, [&] { return level->IsSucceeding(); });
  auto* success = ui()->GetPanel<GameCode::UIPanel_GameSucceeded>();
  Until([&] { return ui()->IsActionPanel<GameCode::UIPanel_GameSucceeded>() && success->IsOpenedOnce() &&
                     !success->IsAnimationProgress(); },
        60 * 30);
  Until([] { return false; }, 70);
  // Save stands before the && so that it runs even when an earlier picture failed; the other way
  // round, one failure would skip all later pictures.
  ok = Save(prefix + "-success.png") && ok;

  ui()->ClosePanel<GameCode::UIPanel_GameSucceeded>();
  GameCore::Game::ReStartLevel();
  Until([&] { return Car() && ui()->IsActionPanel<GameCode::UIPanel_Battle>(); }, 300);
  Drive(200);
  // The damage is set far beyond ordinary hits so that one blow ends the run, with zero hit points
  // given as the reason.
  Car()->HarmController()->Hit(1.0e6f, nullptr, GameCode::E_GameFailType::GameFail_Hp_Zero);
  auto* fail = ui()->GetPanel<GameCode::UIPanel_GameFail>();
  Until([&] { return ui()->IsActionPanel<GameCode::UIPanel_GameFail>() && !fail->IsAnimationProgress(); }, 60 * 20);
  Until([] { return false; }, 40);
  ok = Save(prefix + "-fail.png") && ok;

  // The endless result: a short drive on the first endless map, then the last hit.
  ui()->ClosePanel<GameCode::UIPanel_GameFail>();
  GameCore::Game::ExitLevle();
  Until([&] { return ui()->IsActionPanel<GameCode::UIPanel_Main>(); }, 600);
  ui()->ClosePanel<GameCode::UIPanel_Main>();
  // The second argument makes this the endless mode, where the first call passed false for a story
  // level.
  GameCode::UPanel_SelectLv::EnterGame(0, true);
  Until([] { return false; }, 2);
  ui()->GetPanel<GameCode::UIPanel_SelectCar>()->Btn_Select()->Press();
  Until([&] { return Car() && ui()->IsActionPanel<GameCode::UIPanel_Battle>(); }, 600);
  CloseAds();
  Drive(400);
  ok = Save(prefix + "-endless-hud.png") && ok;
  Car()->HarmController()->Hit(1.0e6f, nullptr, GameCode::E_GameFailType::GameFail_Hp_Zero);
  auto* endless = ui()->GetPanel<GameCode::UIPanel_EnelessSettle>();
  Until([&] { return ui()->IsActionPanel<GameCode::UIPanel_EnelessSettle>() && !endless->IsAnimationProgress(); },
        60 * 20);
  Until([] { return false; }, 40);
  // An ad may also come up over the result, so it is closed before the picture, and 40 more frames
  // pass for the screen beneath.
  CloseAds();
  Until([] { return false; }, 40);
  ok = Save(prefix + "-endless.png") && ok;

  GameApp::Stop();
  // The runtime was given a bare pointer, so it is cleared before the local renderer is destroyed
  // at the end of main.
  Engine::Runtime::Get().SetRenderer(nullptr);
  std::filesystem::remove_all(data);
  return ok ? 0 : 1;
}
