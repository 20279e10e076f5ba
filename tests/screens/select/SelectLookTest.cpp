// Pictures of the adventure, level, endless, settings and developer screens for looking
// at, made through the real window loop with the real level table; run by hand under Xvfb:
//   SHOT_DIR=/tmp/shots xvfb-run -a -s "-screen 0 1280x720x24" build/test_screens_select
//       --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Look*'
// Each also checks that what it pictures is on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/platform/Host.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/ScrollList.h"
#include "screens/UIPanel_Adventure.h"
#include "screens/UIPanel_Debug.h"
#include "screens/UIPanel_Seting.h"
#include "screens/UPanel_SelectLv.h"
#include "screens/select/SelectFixture.h"

using namespace GameCode;

namespace {

// Each test hands Picture a script that drives the game by frame number and a check that runs once
// the frames are done. The DISABLED_ prefix keeps these tests out of an ordinary run.
class SelectLook : public SelectTests::SelectTest {
 protected:
  // Runs the window loop for `frames` frames at both sizes; `script` runs after each frame.
  void Picture(const std::string& name, int frames, const std::string& userDat,
               const std::function<void(int)>& script, const std::function<void()>& check) {
    // Without the variable getenv gives null, and building the file name from null would be
    // undefined, so the assertion leaves Picture before the loop.
    const char* dir = std::getenv("SHOT_DIR");
    ASSERT_NE(dir, nullptr) << "set SHOT_DIR";
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
      // The game is stopped and its data folder emptied before each size, so the second picture
      // starts from userDat again and not from what the first run left behind.
      std::filesystem::remove_all(dataDir());
      GameApp::Stop();
      GameCore::GameTestAccess::Clear();
      StartAtMenu(userDat);
      Engine::HostOptions options;
      options.width = w;
      options.height = h;
      options.frames = frames;
      // The height alone tells the two sizes apart: "adventure" gives adventure_720.png and
      // adventure_768.png.
      options.screenshot = std::string(dir) + "/" + name + "_" + std::to_string(h) + ".png";
      options.afterFrame = [&](int frame) {
        script(frame);
        return true;
      };
      Engine::Host::RunWindow(options);
      // The check sees the game as the last frame left it, so a script must end with its screen
      // still open.
      check();
    }
  }
};

const char* kPlayer = R"({"IsShowMainGuid": false, "IsShowUpGradeGuid": false, "UnLockLevel": 23, "GoldCount": 5400})";

TEST_F(SelectLook, DISABLED_LookAtTheAdventureHub) {
  Picture(
      "adventure", 40, kPlayer,
      [](int frame) {
        // The prefs are written before the press, so they are in place by the time the hub opens.
        if (frame == 2) {
          Engine::PlayerPrefs::SetInt("EndlessLevel_0_MaxDistance", 1240);
          Engine::PlayerPrefs::SetInt("IsUnlockNewAdventure", 1);
          menu()->Btn_Zhangjie()->Press();
        }
        // Down in one frame and up in the next makes a single key press, well after the hub was
        // opened in frame 2 and well before the last of the 40 frames.
        if (frame == 10) Engine::Input::QueueKey(Engine::KeyCode::RightArrow, true);
        if (frame == 11) Engine::Input::QueueKey(Engine::KeyCode::RightArrow, false);
      },
      [] { EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Adventure>()); });
}

TEST_F(SelectLook, DISABLED_LookAtTheLevelList) {
  Picture(
      "levels", 40, kPlayer,
      [](int frame) {
        if (frame == 2) {
          Engine::PlayerPrefs::SetInt("Level_20_CurMascotCount", 99);
          // The mode is set on the panel before it is opened; the same panel serves the level list
          // and the endless cards.
          ui()->GetPanel<UPanel_SelectLv>()->LevelMode = E_LevelMode::Default;
          ui()->OpenPanel<UPanel_SelectLv>();
        }
      },
      [] {
        EXPECT_TRUE(ui()->IsActionPanel<UPanel_SelectLv>());
        // An open panel could still hold an empty list, so the check also asks for at least one
        // visible row.
        Engine::ScrollList* list = ui()->GetPanel<UPanel_SelectLv>()->_levelScrollView.get();
        ASSERT_FALSE(list->visibleIndices().empty());
      });
}

TEST_F(SelectLook, DISABLED_LookAtTheEndlessCards) {
  Picture(
      "endless", 40, kPlayer,
      [](int frame) {
        if (frame == 2) {
          Engine::PlayerPrefs::SetInt("EndlessLevel_0_MaxDistance", 1240);
          ui()->GetPanel<UPanel_SelectLv>()->LevelMode = E_LevelMode::Endless;
          ui()->OpenPanel<UPanel_SelectLv>();
        }
      },
      [] { EXPECT_TRUE(ui()->IsActionPanel<UPanel_SelectLv>()); });
}

TEST_F(SelectLook, DISABLED_LookAtTheSettings) {
  Picture(
      "settings", 40, kPlayer, [](int frame) {
        if (frame == 2) menu()->Btn_Set()->Press();
      },
      [] { EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Seting>()); });
}

TEST_F(SelectLook, DISABLED_LookAtTheDeveloperPanel) {
  // This has to come before Picture, which starts the game: the developer panel exists only in a
  // run started as a debug build. TearDown puts the old setting back.
  Engine::Application::SetDebugBuild(true);
  Picture(
      "debug", 40, kPlayer,
      [](int frame) {
        if (frame == 2) ui()->GetPanel<UIPanel_Debug>()->Btn_Open->Press();
      },
      [] { EXPECT_TRUE(ui()->GetPanel<UIPanel_Debug>()->Mask->activeSelf()); });
}

TEST_F(SelectLook, DISABLED_LookAtTheGarageWithTheKeyboardHighlight) {
  Picture(
      "garage", 40, kPlayer,
      [](int frame) {
        if (frame == 2) menu()->Btn_Car()->Press();
        if (frame == 10) Engine::Input::QueueKey(Engine::KeyCode::UpArrow, true);
        if (frame == 11) Engine::Input::QueueKey(Engine::KeyCode::UpArrow, false);
      },
      [] { EXPECT_TRUE(GameCore::UINavigation::Top() && GameCore::UINavigation::Top()->Highlight()->gameObject()->activeInHierarchy()); });
}

}  // namespace
