// The level manager's answers about the loaded level and its end-of-level reports.
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/AdjustSdk.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Profile.h"
#include "monetization/PavoGA.h"
#include "tests/level/LevelTest.h"

namespace {

// Keeps the Adjust events the game sends.
class RecordingAdjust final : public Engine::AdjustSdk {
 public:
  explicit RecordingAdjust(std::vector<Engine::AdjustEvent>* into) : events_(into) {}
  void trackEvent(const Engine::AdjustEvent& event) override { events_->push_back(event); }
  void trackAdRevenue(const Engine::AdjustAdRevenue&) override {}
  std::string getAdid() override { return "test"; }

 private:
  std::vector<Engine::AdjustEvent>* events_;
};

class LevelManagerTest : public TestSupport::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    Engine::AdjustSdk::SetInstance(std::make_unique<RecordingAdjust>(&events));
  }
  void TearDown() override {
    // The static instance writes through a raw pointer into this fixture, so it has to be replaced
    // before `events` is destroyed.
    Engine::AdjustSdk::SetInstance(nullptr);
    LevelTest::TearDown();
  }
  static GameCode::LevelManager& Levels() { return *GameCore::Game::LevelManager(); }
  std::vector<Engine::AdjustEvent> events;
};

TEST_F(LevelManagerTest, TheLoadedLevelsTableValues) {
  // Level ids count from zero, so this is the fifth level. The figures below belong to its table
  // entry and have to change with it.
  ASSERT_NO_FATAL_FAILURE(PlayLevel(4));
  EXPECT_EQ(Levels().CurLoadLevel(), 4);
  EXPECT_EQ(Levels().CurLevelMascotCount(), 4);
  EXPECT_EQ(Levels().CurLevelDeductBloodEverySecond(), 2);
  EXPECT_EQ(Levels().CurBossLevelDeductBloodEverySecond(), 2);
}

TEST_F(LevelManagerTest, FinishingTheHighestUnlockedLevelUnlocksTheNextOneOnlyThen) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  GameCode::Profile* profile = GameCore::Game::Profile();
  ASSERT_EQ(profile->UnLockLevel(), 0);
  // False comes from the call that unlocks, moving the profile from 0 to 1; the true below comes
  // from a call that leaves the profile as it was.
  EXPECT_FALSE(Levels().TryUpGradeLevel());
  EXPECT_EQ(profile->UnLockLevel(), 1);
  // Level 0 again: it is behind the unlocked one now, nothing changes.
  EXPECT_TRUE(Levels().TryUpGradeLevel());
  EXPECT_EQ(profile->UnLockLevel(), 1);
}

struct CompleteCase {
  int level;
  std::vector<std::string> tokens;  // the names in the token settings, in order sent
};

class LevelCompleteReportTest : public LevelManagerTest, public ::testing::WithParamInterface<CompleteCase> {};

TEST_P(LevelCompleteReportTest, ACompletedLevelSendsTheCompleteEventAndAMilestoneAtFiveTenAndTwenty) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  Frames(90);
  // Zero is accepted as a start time, so the default of -1 is what marks a missing key.
  const float started = Engine::PlayerPrefs::GetFloat(GameCode::PavoGA::kPlaytimeKey, -1);
  ASSERT_GE(started, 0) << "the level start stores its start time";
  events.clear();
  TestSupport::LogCapture log;
  // The number passed in decides the report, not the loaded level: level 20 can be reported while
  // level 0 is being played.
  Levels().EndLevelTimer(GetParam().level, true);
  EXPECT_EQ(log.Count("Level" + std::to_string(GetParam().level) + " Complete"), 1);
  // An assert, because the loop below uses one index for both lists and a surplus event would read
  // past the tokens.
  ASSERT_EQ(events.size(), GetParam().tokens.size());
  const nlohmann::json* tokens = Engine::Resources::LoadJson(GameCode::LevelManager::kAdjustTokensPath);
  ASSERT_NE(tokens, nullptr);
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(GetParam().tokens[i]);
    // Looking up a missing key in a const nlohmann::json is undefined, so every name used in the
    // cases must exist in the settings.
    EXPECT_EQ(events[i].token(), (*tokens)[GetParam().tokens[i]].get<std::string>());
    const auto& params = events[i].callbackParameters();
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].first, "level");
    EXPECT_EQ(params[0].second, std::to_string(GetParam().level));
    EXPECT_EQ(params[1].first, "costtime");
    // No frame runs between the report and this line, so the clock still reads what it did when
    // the cost was worked out.
    EXPECT_NEAR(std::stof(params[1].second), Engine::Time::time() - started, 1e-3);
  }
}

// 4 and 21 lie just outside the milestones and send one event. 10 sends Level10 without Level5, so
// a milestone belongs to its exact number and not to every level past it.
INSTANTIATE_TEST_SUITE_P(Levels, LevelCompleteReportTest,
                         ::testing::Values(CompleteCase{4, {"LevelComplete"}}, CompleteCase{5, {"LevelComplete", "Level5"}},
                                           CompleteCase{10, {"LevelComplete", "Level10"}},
                                           CompleteCase{20, {"LevelComplete", "Level20"}}, CompleteCase{21, {"LevelComplete"}}),
                         [](const ::testing::TestParamInfo<CompleteCase>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

TEST_F(LevelManagerTest, AnUnfinishedLevelReportsAFailureByItsMode) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  events.clear();  // the boot scene's launch reports
  TestSupport::LogCapture log;
  events.clear();  // the ads report to Adjust too
  Levels().EndLevelTimer(3, false);
  // The mode is read when the timer ends, so switching it between the two calls is enough to
  // change the second line's prefix.
  State().LevelMode = GameCode::E_LevelMode::Endless;
  Levels().EndLevelTimer(1, false);
  EXPECT_EQ(log.Count("Level3 Fail"), 1);
  EXPECT_EQ(log.Count("EndLessLevel1 Fail"), 1);
  EXPECT_TRUE(events.empty());
}

TEST_F(LevelManagerTest, TheStartTimerLogsItsDesignEventAndKeepsTheWholeSecond) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  Frames(100);
  // The capture opens after the level has run for a while, so the expected count of one covers the
  // call below and not the level's own start.
  TestSupport::LogCapture log;
  Levels().StartLevelTimer(7);
  EXPECT_EQ(log.Count("kxo print GA:Level_Start"), 1);
  EXPECT_EQ(Levels().CurLevelTime(), static_cast<int>(Engine::Time::time()));
}

}  // namespace
