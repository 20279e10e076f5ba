// Pictures of a second attempt of a level with the first attempt's ghost beside the car,
// and of its success screen with the time against the ghost, through the real window
// loop; run by hand under Xvfb:
//   SHOT_DIR=/tmp/shots xvfb-run -a -s "-screen 0 1280x720x24" build/test_app_ghosts
//       --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Look*'
// Each also checks that what it pictures is there.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/TrackRun.h"
#include "engine/platform/Host.h"
#include "game/Game.h"
#include "level/LevelController.h"
#include "screens/GhostTimeText.h"
#include "screens/UIPanel_GameSucceeded.h"
#include "support/GameHarness.h"
#include "ui/GameUIManager.h"
#include "vehicle/GhostCar.h"

namespace {

class GhostLook : public TestSupport::GameTest {
 protected:
  void TearDown() override {
    TrackRun::ClearChosenLevel();
    GameTest::TearDown();
  }
  // A first attempt of level 3 by the bot, kept; then the second attempt in the window,
  // where the player sets off a second late. `done` says when to take the picture.
  void Picture(const std::string& name, const std::function<bool()>& done, const std::function<void()>& check,
               const std::function<void(const std::filesystem::path&)>& keptRun = {}) {
    const char* dir = std::getenv("SHOT_DIR");
    ASSERT_NE(dir, nullptr) << "set SHOT_DIR";
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
      std::filesystem::remove_all(dataDir());
      SkipFirstRun();
      const std::string first = std::string(TUMBLEROAD_BUILD_DIR) + "/app/tumbleroad-run --quiet --level 3 --bot --frames 7200 --data-dir " +
                                dataDir().string() + " > /dev/null 2>&1";
      ASSERT_EQ(std::system(first.c_str()), 0);
      if (keptRun)
        for (const auto& entry : std::filesystem::directory_iterator(dataDir() / "replays")) keptRun(entry.path());
      TrackRun::Options options;
      options.level = 3;
      options.bot = true;
      TrackRun::StartChosenLevel(options);
      Launch();
      std::string error;
      TrackRun run;
      ASSERT_TRUE(run.Begin(options, &error)) << error;
      Engine::HostOptions host;
      host.width = w;
      host.height = h;
      host.frames = 20000;
      host.screenshot = std::string(dir) + "/" + name + "_" + std::to_string(h) + ".png";
      int shotAt = 0;
      host.afterFrame = [&](int frame) {
        run.AfterFrame(frame);
        if (frame > 60) run.BeforeFrame(frame + 1);
        if (!shotAt && done()) host.frames = shotAt = frame + 1;
        return frame < 20000;
      };
      Engine::Host::RunWindow(host);
      EXPECT_GT(shotAt, 0);
      check();
      GameApp::Stop();
      GameCore::GameTestAccess::Clear();
    }
  }
};

TEST_F(GhostLook, DISABLED_LookAtTheGhostDrivingAheadOfTheCar) {
  Picture(
      "ghost_road",
      [] {
        const GameCode::GhostCar* ghost = GameCode::GhostCar::Current();
        return ghost && ghost->Step() > 130;
      },
      [] { EXPECT_TRUE(GameCode::GhostCar::DroveThisRun()); });
}

// The kept run made one that stopped on the road at step 400: the ghost halfway through
// fading away where it stopped.
TEST_F(GhostLook, DISABLED_LookAtAGhostFadingWhereItsRunStopped) {
  constexpr int kEnd = 400;
  Picture(
      "ghost_fading",
      [] {
        const GameCode::GhostCar* ghost = GameCode::GhostCar::Current();
        return ghost && ghost->Step() >= kEnd + GameCode::GhostCar::kFadeSteps / 2;
      },
      [] {
        const GameCode::GhostCar* ghost = GameCode::GhostCar::Current();
        ASSERT_TRUE(ghost);
        EXPECT_GT(ghost->Opacity(), 0);
        EXPECT_LT(ghost->Opacity(), GameCode::GhostCar::kAlpha);
      },
      [](const std::filesystem::path& file) {
        nlohmann::json run = nlohmann::json::parse(std::ifstream(file));
        std::string error;
        auto poses = GameCode::CarPoseTrack::FromJson(run["poses"], &error);
        ASSERT_TRUE(poses) << error;
        GameCode::CarPoseTrack cut;
        cut.bodies = poses->bodies;
        for (int step = 0; step < kEnd; ++step) {
          std::vector<GameCode::CarPose> at;
          for (size_t b = 0; b < poses->bodies.size(); ++b) at.push_back(poses->At(b, step));
          cut.Append(at);
        }
        run["poses"] = cut.ToJson();
        run["replay"]["result"] = "fail";
        std::ofstream(file, std::ios::trunc) << run.dump();
      });
}

TEST_F(GhostLook, DISABLED_LookAtTheTimeAgainstTheGhostOnTheSuccessScreen) {
  static int open = 0;
  open = 0;
  Picture(
      "ghost_result",
      [] {
        GameCore::GameUIManager* ui = GameCore::Game::UIManager();
        auto* screen = ui ? ui->FindInstance(typeid(GameCode::UIPanel_GameSucceeded)) : nullptr;
        auto* text = screen ? screen->gameObject()->GetComponentInChildren<GameCode::GhostTimeText>() : nullptr;
        if (!text || !text->Shown()) open = 0;
        return text && text->Shown() && ++open > 240;
      },
      [] {});
}

}  // namespace
