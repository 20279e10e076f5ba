// A new player's first launch, end to end: the first level with its guide steps, the
// success screen, the level list and the menu's walk-through.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/TrackRun.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "game/Profile.h"
#include "screens/UIPanel_GameSucceeded.h"
#include "screens/UIPanel_Main.h"
#include "screens/UPanel_SelectLv.h"
#include "support/GameHarness.h"
#include "tutorial/Guid_Main.h"
#include "tutorial/GuidanceManager.h"
#include "ui/GameUIManager.h"

namespace {

// A bot drives the first level from an empty data folder while the test ticks the engine itself,
// with TrackRun's hooks on either side of each tick. The test then goes back to the menu through
// the screens' own buttons. All of it happens in one running game, each stage starting where the
// last one ended, so asserts stop the test at the first stage that fails.
class FirstLaunchFlowTest : public TestSupport::GameTest {
 protected:
  static GameCore::GameUIManager* ui() { return GameCore::Game::UIManager(); }
  // The condition is tested before each frame, so one that already holds costs no frame, and once
  // more after the last.
  static bool RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }
};

TEST_F(FirstLaunchFlowTest, TheFirstLevelTeachesTheControlsThenTheMenuWalksThroughItself) {
  TrackRun::Options options;
  options.bot = true;
  Launch();
  TrackRun run;
  std::string error;
  ASSERT_TRUE(run.Begin(options, &error)) << error;
  int frame = 1;
  // 7200 frames at 1/60 second are two minutes of game time; a bot that gets stuck ends there and
  // fails the result check instead of hanging.
  for (; frame <= 7200 && !run.LevelOver(); ++frame) {
    run.BeforeFrame(frame);
    Engine::Tick(1.0f / 60.0f);
    run.AfterFrame(frame);
  }
  const nlohmann::json out = run.Outcome();
  ASSERT_EQ(out["result"], "success") << out.dump();
  EXPECT_EQ(out["guides"].size(), 6u) << out.dump();
  GameCode::Profile* profile = GameCore::Game::Profile();
  // The forward flip's flag is left out because it may still be set here; it is waited for below.
  for (bool shown : {profile->IsShowAcceleratorGuid(), profile->IsShowBrakeGuid(), profile->IsShowHpGuid(),
                     profile->IsShowMascotGuid(), profile->IsShowFlipBackGuid()})
    EXPECT_FALSE(shown);
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
  // The success screen leads back to the level list, and that to the menu.
  ASSERT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_GameSucceeded>());
  ASSERT_TRUE(RunUntil([] { return !GameCore::Game::Profile()->IsShowFlipForwardGuid(); }, 600))
      << "the forward flip's flag goes with its panel";
  ui()->GetPanel<GameCode::UIPanel_GameSucceeded>()->OnClick_Btn_Return();
  ASSERT_TRUE(RunUntil([] { return ui()->IsActionPanel<GameCode::UPanel_SelectLv>(); }, 300));
  // Thirty frames give a waiting step time to appear, so finding none means more than having
  // looked too early.
  Frames(30);
  EXPECT_EQ(GameCore::Game::GuidanceManager()->CurrentGuid(), nullptr) << "the level list has no step";
  ui()->GetPanel<GameCode::UPanel_SelectLv>()->Btn_GoMain->Press();
  ASSERT_TRUE(RunUntil([] { return GameCore::Game::GuidanceManager()->CurrentGuid() != nullptr; }, 60));
  auto* walk = dynamic_cast<GameCode::Guid_Main*>(GameCore::Game::GuidanceManager()->CurrentGuid());
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->CurStep(), 0);
  EXPECT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_Main>());
}

}  // namespace
