// A full-screen ad over a level: the Escape that closes it does not also leave the level.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/sdk/HouseAdOverlay.h"
#include "engine/sdk/LocalMaxSdk.h"
#include "monetization/BaseAdsManager.h"
#include "screens/UIPanel_Battle.h"
#include "level/LevelTest.h"

namespace ScreenTests {
namespace {

class AdOverHudTest : public TestSupport::LevelTest {
 protected:
  static Engine::HouseAdOverlay* Ad() {
    return Engine::LocalMaxSdk::Local() ? Engine::LocalMaxSdk::Local()->showing() : nullptr;
  }
};

TEST_F(AdOverHudTest, TheEscapeThatClosesAnAdOverALevelLeavesTheLevelPlaying) {
  SkipFirstRun();
  PlayLevel(0);
  ASSERT_TRUE(GameCode::BaseAdsManager::INSTANCE);
  for (int i = 0; i < 60 * 30 && !Ad(); ++i) {
    if (i % 60 == 0) GameCode::BaseAdsManager::INSTANCE->ShowInterstitialDirectly();
    Frames(1);
  }
  ASSERT_TRUE(Ad()) << "no ad came up";
  for (int i = 0; i < 60 * 30 && !Ad()->canClose(); ++i) Frames(1);
  ASSERT_TRUE(Ad()->canClose());
  Engine::Input::QueueKey(Engine::KeyCode::Escape, true);
  Frames(1);
  Engine::Input::QueueKey(Engine::KeyCode::Escape, false);
  Frames(10);
  EXPECT_FALSE(Ad());
  EXPECT_TRUE(IsOpen<GameCode::UIPanel_Battle>()) << "the Escape also left the level";
  EXPECT_TRUE(InBattle());
  // A second Escape, with no ad, is the HUD's own.
  Engine::Input::QueueKey(Engine::KeyCode::Escape, true);
  Frames(1);
  Engine::Input::QueueKey(Engine::KeyCode::Escape, false);
  Frames(60);
  EXPECT_FALSE(InBattle());
}

}  // namespace
}  // namespace ScreenTests
