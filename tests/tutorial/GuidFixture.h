#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "framework/EventData.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "game/Profile.h"
#include "level/LevelTest.h"
#include "tutorial/BaseGuid.h"
#include "vehicle/PlayerCarStateController.h"
#include "tutorial/GuidanceManager.h"
#include "ui/SelfUIButton.h"

namespace TutorialTests {

// The real game on a first launch (or with the save a test gives), with the guide
// steps as a new player meets them.
class GuidTest : public TestSupport::LevelTest {
 protected:
  // Every guide flag as a finished tutorial leaves it, but those named stay set.
  static std::string SaveWith(std::initializer_list<const char*> stillToShow) {
    nlohmann::json save = nlohmann::json::parse(kTutorialDone);
    for (const char* flag : stillToShow) save[flag] = true;
    return save.dump();
  }
  // Boots into the first level as the tutorial plays it, with `save` as user.dat when
  // given (else a fresh install), and waits for the HUD.
  void StartFirstLevel(const std::string& save = "") {
    if (!save.empty()) WriteFile("data/user.dat", save);
    GameCode::Init::SetEnterOverride([] { GameCore::Game::StartLevel(0); });
    Launch();
    ASSERT_TRUE(RunUntil([&] { return Level() && Car() && Hud(); }, 600)) << "the level never started";
  }
  // The game stops (as at a kill, the profile keeps what it had saved) and starts again
  // on the same data folder.
  void Relaunch(const std::string& scene = "") {
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
    Engine::Time::SetTimeScale(1);
    GameCode::Init::SetEnterOverride([] { GameCore::Game::StartLevel(0); });
    Launch(scene);
    ASSERT_TRUE(RunUntil([&] { return Level() && Car() && Hud(); }, 600)) << "the level never started";
  }

  static GameCode::GuidanceManager* Guidance() { return GameCore::Game::GuidanceManager(); }
  static GameCode::BaseGuid* Showing() { return Guidance() ? Guidance()->CurrentGuid() : nullptr; }
  static bool IsShowing(GameCode::GuidType type) { return Showing() && Showing()->GuidType() == type; }
  static GameCode::UIPanel_Battle* Hud() {
    auto* ui = GameCore::Game::UIManager();
    if (!ui || !ui->IsActionPanel<GameCode::UIPanel_Battle>()) return nullptr;
    return ui->GetPanel<GameCode::UIPanel_Battle>();
  }
  static GameCode::Profile& Saved() { return *GameCore::Game::Profile(); }
  // The save file on disk, as the next launch reads it.
  nlohmann::json SaveOnDisk() const {
    std::ifstream in(dataDir() / "user.dat");
    return nlohmann::json::parse(in);
  }
  static Engine::Rect RectOf(Engine::Component* c) {
    return dynamic_cast<Engine::RectTransform*>(c->transform())->worldRect();
  }
  // A finger down and up at a window point, a frame each.
  static void Tap(Engine::Vector2 at, int finger = 0) {
    Engine::Input::QueuePointerDown(finger, at);
    Frames(1);
    Engine::Input::QueuePointerUp(finger, at);
    Frames(1);
  }
  // The first HP loss, as a crash reports it.
  static void LoseHp(float full = 1000, float now = 990) {
    GameCore::EventData<float, float, float> hp(full, now, full - now);
    GameCore::Game::EventSystem()->InvokeEvent(GameCode::EventKey::PlayerCarData::PlayerHpDeduction, &hp);
  }
  // The car well above the flat start of the first level, still.
  static void Launched(float height = 7) { PutCarAt(CarX(), height); }
};

}  // namespace TutorialTests
