#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameApp.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/GameTestAccess.h"
#include "support/EngineFixture.h"

namespace TestSupport {

// Runs the real game headless in this process: the data folder is the test's scratch
// folder, so every test starts as a first launch unless it writes files first.
class GameTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameCore::GameTestAccess::Clear();
  }
  void TearDown() override {
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
    EngineTest::TearDown();
  }
  // Starts from the boot scene (or `scene`) with the source tree's assets, unless
  // `assets` names another folder.
  void Launch(const std::string& scene = "", const std::string& assets = "") {
    GameLaunch launch;
    launch.executable = "tests";
    launch.dataDir = (scratch() / "data").string();
    if (!assets.empty()) launch.assetsDir = assets;
    launch.scene = scene;
    std::string error;
    ASSERT_TRUE(GameApp::Start(launch, &error)) << error;
  }
  std::filesystem::path dataDir() const { return scratch() / "data"; }
  // A returning player: the first-run tutorial is over, so the game opens the menu and
  // no guide step shows.
  void SkipFirstRun() { WriteFile("data/user.dat", kTutorialDone); }
  static constexpr const char* kTutorialDone =
      R"({"IsShowMainGuid": false, "IsShowHpGuid": false, "IsShowMascotGuid": false,)"
      R"( "IsShowAcceleratorGuid": false, "IsShowBrakeGuid": false, "IsShowUpGradeGuid": false,)"
      R"( "IsShowFlipForwardGuid": false, "IsShowFlipBackGuid": false, "IsShowMainMenuGuid": false})";
};

}  // namespace TestSupport
