// Pictures of the endless maps, their result screen and the first level's sky, made
// through the real window loop at both window sizes; run by hand under Xvfb:
//   SHOT_DIR=/tmp/shots xvfb-run -a -s "-screen 0 1280x720x24" build/test_level_endless
//       --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Look*'
// Each also checks that what it pictures is on screen.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/TrackBot.h"
#include "engine/platform/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Skybox.h"
#include "engine/ui/Text.h"
#include "level/LevelTest.h"
#include "level/SkyBoxController.h"

namespace {

using namespace GameCode;

class EndlessLook : public TestSupport::LevelTest {
 protected:
  // Starts `start`, lets the bot drive `drive` frames headless, runs `then` and shows a
  // second in the window at each size, saving the last frame as `name`.
  void Picture(const std::string& name, const std::function<void()>& start, int drive, const std::function<void()>& then,
               const std::function<void()>& check) {
    const char* dir = std::getenv("SHOT_DIR");
    ASSERT_NE(dir, nullptr) << "set SHOT_DIR";
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
      GameApp::Stop();
      GameCore::GameTestAccess::Clear();
      std::filesystem::remove_all(dataDir());
      SkipFirstRun();
      GameCode::Init::SetEnterOverride(start);
      Launch();
      ASSERT_TRUE(RunUntil([&] { return Level() && Car() && InBattle(); }, 600));
      TrackBot bot;
      PedalFrame held;
      for (int i = 0; i < drive && InBattle(); ++i) {
        const PedalFrame p = bot.Decide(*Car(), false);
        if (p.accelerator != held.accelerator) Engine::Input::QueueKey(Engine::KeyCode::D, p.accelerator);
        if (p.brake != held.brake) Engine::Input::QueueKey(Engine::KeyCode::A, p.brake);
        held = p;
        Frames(1);
      }
      then();
      Engine::HostOptions options;
      options.width = w;
      options.height = h;
      options.frames = 60;
      options.screenshot = std::string(dir) + "/" + name + "_" + std::to_string(h) + ".png";
      Engine::Host::RunWindow(options);
      check();
    }
  }
  static void Nothing() {}
};

TEST_F(EndlessLook, DISABLED_LookAtTheThreeEndlessMapsOnTheRoad) {
  for (int id = 0; id < 3; ++id)
    Picture(
        "endless_" + std::to_string(id + 1), [id] { GameCore::Game::StartEndLessLevel(id); }, 1500, Nothing,
        [] { EXPECT_TRUE(UI().GetPanel<UIPanel_Battle>()->EndlessDistanceText()->gameObject()->activeInHierarchy()); });
}

TEST_F(EndlessLook, DISABLED_LookAtTheEndlessResult) {
  Picture(
      "endless_result", [] { GameCore::Game::StartEndLessLevel(1); }, 2400,
      [] {
        Harm().AutoHpDeduction(Harm().CurHp() + 1, E_GameFailType::GameFail_Hp_Zero);
        RunUntil([] { return IsOpen<UIPanel_EnelessSettle>(); }, 400);
        Frames(400);
      },
      [] { EXPECT_TRUE(IsOpen<UIPanel_EnelessSettle>()); });
}

// A run that picked up no gold: no "x2 Gold", the other buttons centred.
TEST_F(EndlessLook, DISABLED_LookAtTheEndlessResultWithoutGold) {
  Picture(
      "endless_result_nogold", [] { GameCore::Game::StartEndLessLevel(0); }, 0,
      [] {
        Harm().AutoHpDeduction(Harm().CurHp() + 1, E_GameFailType::GameFail_Hp_Zero);
        RunUntil([] { return IsOpen<UIPanel_EnelessSettle>(); }, 400);
        Frames(400);
      },
      [] {
        EXPECT_TRUE(IsOpen<UIPanel_EnelessSettle>());
        EXPECT_FALSE(UI().GetPanel<UIPanel_EnelessSettle>()->gameObject()->FindChild("Buttons/Btn_DoubleGold")->activeSelf());
      });
}

TEST_F(EndlessLook, DISABLED_LookAtTheFirstLevelUnderItsSky) {
  Picture(
      "level_01_sky", [] { GameCore::Game::StartLevel(0); }, 240, Nothing, [] {
        SkyBoxController* sky = Engine::Camera::main()->GetComponent<SkyBoxController>();
        ASSERT_NE(sky, nullptr);
        EXPECT_TRUE(sky->IsReady());
      });
}

}  // namespace
