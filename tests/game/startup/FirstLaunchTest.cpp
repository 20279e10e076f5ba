// The first launch of a fresh install, and what the game does every second it runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/Profile.h"
#include "level/LevelController.h"
#include "level/LevelManager.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UIPanel_Main.h"
#include "support/GameHarness.h"
#include "ui/GameUIManager.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarHarmController.h"

using namespace GameCore;

namespace {

class FirstLaunchTest : public TestSupport::GameTest {
 protected:
  // The game's assets with a first level that is only its controller (the car falls in
  // the void, which is all these tests need).
  void SetUp() override {
    GameTest::SetUp();
    std::filesystem::copy(TUMBLEROAD_SOURCE_ASSETS, scratch() / "assets", std::filesystem::copy_options::recursive);
    WriteFile("assets/Scenes/Levels/Level_01.json",
              R"({"objects": [{"name": "Level_01_Root", "components": [{"type": "GameCode.LevelController"}]}]})");
    WriteFile("assets/Scenes/BuildSettings.json",
              R"({"scenes": ["Scenes/Boot", "Scenes/Game", "Scenes/Levels/Level_01"]})");
  }
  void LaunchFromBoot() { Launch("", (scratch() / "assets").string()); }
  // Runs frames until `done` holds, at most `limit`.
  template <class F>
  bool RunUntil(F done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }
  static bool IsOpen(bool battle) {
    GameUIManager* ui = Game::UIManager();
    if (!ui) return false;
    return battle ? ui->IsActionPanel<GameCode::UIPanel_Battle>() : ui->IsActionPanel<GameCode::UIPanel_Main>();
  }
  nlohmann::json SavedProfile() {
    std::ifstream in(dataDir() / "user.dat");
    return nlohmann::json::parse(in, nullptr, false);
  }
};

TEST_F(FirstLaunchTest, TheFirstLaunchPlaysTheFirstLevelWithSoftCrashesAndTheNextOpensTheMenu) {
  ASSERT_FALSE(std::filesystem::exists(dataDir() / "user.dat"));
  LaunchFromBoot();
  ASSERT_TRUE(RunUntil([] { return IsOpen(true); }, 900)) << "the first level never started";
  EXPECT_FALSE(IsOpen(false)) << "the first launch opens no menu";
  EXPECT_EQ(Game::LevelManager()->CurLoadLevel(), 0);
  EXPECT_EQ(Game::GameManager()->LevelMode, GameCode::E_LevelMode::Default);
  EXPECT_EQ(Game::GameManager()->GameState, GameCode::E_GameState::GameState_Battle);
  ASSERT_NE(GameCode::LevelController::Instance(), nullptr);
  GameCode::PlayerCarController* car = GameCode::LevelController::Instance()->PlayerCar();
  ASSERT_NE(car, nullptr);
  ASSERT_NE(car->HarmController(), nullptr);
  EXPECT_TRUE(car->HarmController()->DamageReduction()) << "the tutorial level softens crashes";
  // The tutorial counts as shown at once, on disk too, so a kill now still opens the menu next time.
  EXPECT_FALSE(Game::Profile()->IsShowMainGuid());
  EXPECT_EQ(SavedProfile().value("IsShowMainGuid", true), false);

  GameApp::Stop();
  GameTestAccess::Clear();
  LaunchFromBoot();
  ASSERT_TRUE(RunUntil([] { return IsOpen(false); }, 900)) << "the second launch never opened the menu";
  EXPECT_FALSE(IsOpen(true));
  EXPECT_EQ(GameCode::LevelController::Instance(), nullptr);
}

// The online time grows with game time once the game has run for a second, and is saved.
TEST_F(FirstLaunchTest, OnlineTimeCountsEverySecondButTheFirst) {
  SkipFirstRun();
  LaunchFromBoot();
  ASSERT_TRUE(RunUntil([] { return Game::IsReady(); }, 900));
  // The frame that made the game ready has run its first Update: 59 more make a second.
  Frames(59);
  EXPECT_LE(Game::Profile()->userData().OnlineTime, 1.5f / 60) << "the first second counts for nothing";
  Frames(120);
  EXPECT_NEAR(Game::Profile()->userData().OnlineTime, 2.0f, 1.5f / 60);
  // Half speed: a real second is half a second online.
  Engine::Time::SetTimeScale(0.5f);
  Frames(60);
  EXPECT_NEAR(Game::Profile()->userData().OnlineTime, 2.5f, 1.5f / 60);
  // The save waits for real seconds too, so a fast run writes what it holds when the
  // game quits.
  Engine::Runtime::Get().SendApplicationQuit();
  EXPECT_FLOAT_EQ(SavedProfile().value("OnlineTime", -1.0f), Game::Profile()->userData().OnlineTime);
}

}  // namespace
