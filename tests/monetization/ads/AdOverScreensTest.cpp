// A full-screen ad over a menu screen takes the keys and the controller while it shows:
// the screen beneath neither goes back nor presses anything, and the press that closes
// the ad is not also a press on the screen.
#include <gtest/gtest.h>

#include "monetization/ads/AdGameTest.h"
#include "engine/input/Input.h"
#include "screens/UIPanel_Adventure.h"
#include "screens/UIPanel_Main.h"
#include "ui/GameUIManager.h"

namespace {

using GameCode::UIPanel_Adventure;

class AdOverScreensTest : public TestSupport::AdGameTest {
 protected:
  static GameCore::GameUIManager* ui() { return GameCore::Game::UIManager(); }
  static void Key(Engine::KeyCode key) {
    Engine::Input::QueueKey(key, true);
    Frames(1);
    Engine::Input::QueueKey(key, false);
    Frames(2);
  }
  static void Pad(Engine::ControllerButton button) {
    Engine::Input::QueueControllerButton(button, true);
    Frames(1);
    Engine::Input::QueueControllerButton(button, false);
    Frames(2);
  }
  // The adventure hub, with an interstitial over it.
  void AdOverTheHub() {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ui()->GetPanel<GameCode::UIPanel_Main>()->Btn_Zhangjie()->Press();
    Frames(60);
    ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Adventure>());
    Ads()->ShowInterstitialDirectly();
    ASSERT_TRUE(WaitForAd());
    Frames(2);
  }
};

TEST_F(AdOverScreensTest, KeysAndButtonsDuringTheAdsCountdownStayWithTheAd) {
  ASSERT_NO_FATAL_FAILURE(AdOverTheHub());
  ASSERT_FALSE(Showing()->canClose());
  Key(Engine::KeyCode::Escape);
  Key(Engine::KeyCode::Return);
  Pad(Engine::ControllerButton::B);
  Pad(Engine::ControllerButton::A);
  EXPECT_TRUE(Showing()) << "the countdown holds the ad";
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Adventure>()) << "the hub under the ad went back";
}

class AdClosingTest : public AdOverScreensTest, public ::testing::WithParamInterface<bool> {};

// By Escape on a keyboard, or by B on a controller.
TEST_P(AdClosingTest, ThePressThatClosesTheAdDoesNothingElse) {
  ASSERT_NO_FATAL_FAILURE(AdOverTheHub());
  for (int i = 0; i < 600 && !Showing()->canClose(); ++i) Frames(1);
  ASSERT_TRUE(Showing()->canClose());
  if (GetParam())
    Pad(Engine::ControllerButton::B);
  else
    Key(Engine::KeyCode::Escape);
  EXPECT_FALSE(Showing()) << "the press closes the ad once it may close";
  Frames(10);
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Adventure>()) << "the same press also left the hub";
}

INSTANTIATE_TEST_SUITE_P(Devices, AdClosingTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Controller" : "Keyboard"; });

}  // namespace
