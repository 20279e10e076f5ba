// Pictures of the toast over the menu, one line and two, and halfway through its fade-in,
// through the real window loop; run by hand under Xvfb:
//   SHOT_DIR=/tmp/shots xvfb-run -a -s "-screen 0 1280x768x24" build/test_ui_toast
//       --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Look*'
// Each also checks that the toast pictured is on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Host.h"
#include "game/Game.h"
#include "support/GameHarness.h"
#include "ui/GameUIManager.h"
#include "ui/UIMsg.h"

namespace {

using GameCore::UIMsg;

class ToastLook : public TestSupport::GameTest {
 protected:
  // The menu, and the toast `message` asked for at frame 10; the picture `frames` later.
  void Picture(const std::string& name, const std::string& message, int frames) {
    const char* dir = std::getenv("SHOT_DIR");
    ASSERT_NE(dir, nullptr) << "set SHOT_DIR";
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
      std::filesystem::remove_all(dataDir());
      SkipFirstRun();
      Launch("Game");
      Engine::HostOptions host;
      host.width = w;
      host.height = h;
      host.fixedFrameSeconds = 1.0f / 60.0f;
      host.frames = 10 + frames;
      host.screenshot = std::string(dir) + "/" + name + "_" + std::to_string(h) + ".png";
      host.afterFrame = [&](int frame) {
        if (frame == 10) UIMsg::ShowToast(message);
        return true;
      };
      Engine::Host::RunWindow(host);
      UIMsg* toast = GameCore::Game::UIManager()->GetPanel<UIMsg>();
      EXPECT_TRUE(toast->gameObject()->activeInHierarchy());
      EXPECT_EQ(toast->MessageText(), message);
      GameApp::Stop();
      GameCore::GameTestAccess::Clear();
    }
  }
};

TEST_F(ToastLook, DISABLED_LookAtAOneLineToast) { Picture("toast_short", "Please open the front chest first", 50); }

TEST_F(ToastLook, DISABLED_LookAtATwoLineToast) {
  Picture("toast_long", "Unlocked after completing all levels in Chapter <color=red>3</color>", 50);
}

TEST_F(ToastLook, DISABLED_LookAtAToastFadingIn) { Picture("toast_fading", "No video available right now, try again later", 15); }

}  // namespace
