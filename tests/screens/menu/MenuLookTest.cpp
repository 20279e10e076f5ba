// Pictures of the menu and the chest screen for looking at, made through the real
// window loop; run by hand under Xvfb:
//   SHOT_DIR=/tmp/shots xvfb-run -a -s "-screen 0 1280x720x24" build/test_screens_menu
//       --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Look*'
// Each also checks that what it pictures is on screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/platform/Host.h"
#include "engine/ui/Image.h"
#include "rewards/GameRewardManager.h"
#include "rewards/RewardClock.h"
#include "screens/OpenReWrdsChest.h"
#include "screens/UIPanel_OpenReWrds.h"
#include "screens/menu/MenuFixture.h"
#include "tutorial/Guid_Main.h"

using namespace GameCode;

namespace {

class MenuLook : public MenuTests::MenuTest {
 protected:
  // The reward clock is set through static calls and outlives a single test, so the pinned time is
  // dropped here before the base teardown; otherwise the next test would start with it.
  void TearDown() override {
    RewardClock::Set(std::nullopt);
    MenuTest::TearDown();
  }
  // Runs the window loop for `frames` frames at both sizes, calling `script` after each.
  void Picture(const std::string& name, int frames, const std::function<void(int)>& script,
               const std::function<void()>& check, const std::string& userDat = R"({"IsShowMainGuid": false})") {
    const char* dir = std::getenv("SHOT_DIR");
    // The assertion returns from Picture only, so a test that calls it in a loop goes on to its
    // next call and reports the same failure again.
    ASSERT_NE(dir, nullptr) << "set SHOT_DIR";
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
      // Each size begins from an empty data folder with the game stopped, so the second pass can't
      // inherit chests or online time from the first.
      std::filesystem::remove_all(dataDir());
      GameApp::Stop();
      GameCore::GameTestAccess::Clear();
      // Pinned before the menu starts, so both sizes see the same date and time.
      RewardClock::Set(2026, 3, 14, 12, 30);
      StartAtMenu(userDat);
      Engine::HostOptions options;
      options.width = w;
      options.height = h;
      options.frames = frames;
      // The height keeps the two files apart: "menu_chests" gives menu_chests_720.png and
      // menu_chests_768.png.
      options.screenshot = std::string(dir) + "/" + name + "_" + std::to_string(h) + ".png";
      options.afterFrame = [&](int frame) {
        // Reward time follows the frame count, not the wall clock: 90 frames add 1.5 seconds,
        // besides what a script adds itself.
        RewardClock::Advance(1.0 / 60);
        script(frame);
        return true;
      };
      Engine::Host::RunWindow(options);
      // Runs once the window loop has returned, while the game is still up.
      check();
    }
  }
  static GameRewardManager* rewards() { return GameRewardManager::Existing(); }
};

TEST_F(MenuLook, DISABLED_LookAtTheMenuWithOneChestCountingDownAndOneReady) {
  Picture(
      "menu_chests", 90,
      [](int frame) {
        if (frame != 2) return;
        rewards()->GetTreasureBox();
        rewards()->GetTreasureBox();
        rewards()->GetTreasureBox();
        menu()->CheckIsNewTreasureBox();
        rewards()->StartTreasureBoxCountDown();
        // Moves the countdown on without finishing it; the check below wants it started but not
        // complete.
        RewardClock::Advance(75);
        // The online box is ready.
        while (!rewards()->OnlineCurrentLevelIsComplete && rewards()->ToDayOnlineTime < 100000) {
          // Adds online time in steps of 30 and runs a frame so the manager can notice. The 100000
          // cap ends the loop, after at most 3334 turns from zero, if the box never becomes ready.
          rewards()->ToDayOnlineTime += 30;
          Frames(1);
        }
      },
      [] {
        EXPECT_TRUE(rewards()->IsStartTreasureBoxCountDown);
        EXPECT_FALSE(rewards()->IsCountDownComplete);
        EXPECT_TRUE(rewards()->OnlineCurrentLevelIsComplete);
        EXPECT_EQ(menu()->Text_WelfareTime_LeftUp()->text, "Get!");
      });
}

TEST_F(MenuLook, DISABLED_LookAtTheChestOpening) {
  Picture(
      "chest_opening", 105,
      [](int frame) {
        if (frame != 2) return;
        while (!rewards()->OnlineCurrentLevelIsComplete && rewards()->ToDayOnlineTime < 100000) {
          rewards()->ToDayOnlineTime += 30;
          Frames(1);
        }
        // Pressed only after the loop above, so the online box is ready to open.
        menu()->Btn_Welfare()->Press();
      },
      [] {
        auto* screen = ui()->GetPanel<UIPanel_OpenReWrds>();
        EXPECT_TRUE(ui()->IsActionPanel<UIPanel_OpenReWrds>());
        EXPECT_TRUE(screen->Img_Gold()->activeSelf());
      });
}

TEST_F(MenuLook, DISABLED_LookAtANewChestBeingAnnounced) {
  Picture(
      "menu_new_chest", 10,
      [](int frame) {
        if (frame != 2) return;
        rewards()->GetTreasureBox();
        rewards()->GetTreasureBox();
        menu()->CheckIsNewTreasureBox();
      },
      [] { EXPECT_TRUE(menu()->gameObject()->FindChild("obtainLvBox")->activeSelf()); });
}

// Each of the guide's three steps, reached by Enter as a keyboard player reaches it.
TEST_F(MenuLook, DISABLED_LookAtTheMenuGuidesSteps) {
  // Step k is left by a press at frame 20 + 20k, released two frames later. For step 2 that means
  // presses at 20 and 40 in an 80-frame run, leaving 40 frames for the last step to settle before
  // the picture.
  for (int step = 0; step < 3; ++step)
    Picture(
        "menu_guide_step" + std::to_string(step), 40 + 20 * step,
        [step](int frame) {
          for (int k = 0; k < step; ++k) {
            if (frame == 20 + 20 * k) Engine::Input::QueueKey(Engine::KeyCode::Return, true);
            if (frame == 22 + 20 * k) Engine::Input::QueueKey(Engine::KeyCode::Return, false);
          }
        },
        [] { EXPECT_TRUE(ui()->IsActionPanel<GameCode::Guid_Main>()); },
        R"({"IsShowMainGuid": false, "IsShowMainMenuGuid": true})");
}

}  // namespace
