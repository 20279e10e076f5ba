// The runner on the first chapter's levels: the bot finishes each with the starting car,
// smashing every mascot,
// through the game's own flow, the same way every time, and a recorded tape plays back
// to the same end.
#include <nlohmann/json.hpp>
#include <filesystem>
#include <set>
#include <string>
#include <nlohmann/json.hpp>

#include <nlohmann/json.hpp>

#include "app/TrackRun.h"
#include "game/Init.h"
#include "support/GameHarness.h"

namespace {

// Plays whole levels through TrackRun and compares their JSON outcomes. Run builds a game from
// nothing, ticks it in fixed 1/60 s steps and takes it down again, so one test can call it twice
// and compare the results with ==. The parameter is the level number, which only the TEST_P body
// reads.
class LevelRunTest : public TestSupport::GameTest, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    TrackRun::ClearChosenLevel();
    GameTest::TearDown();
  }
  // One run as tumbleroad-run does it, on a fresh data folder, stopping at the result.
  nlohmann::json Run(TrackRun::Options options, int frames) {
    // An emptied folder keeps the first run's saved progress out of the second, which the equality
    // checks depend on.
    std::filesystem::remove_all(dataDir());
    TrackRun::StartChosenLevel(options);
    Launch();
    std::string error;
    EXPECT_TRUE(TrackRun::CheckLevel(options, &error)) << error;
    TrackRun run;
    EXPECT_TRUE(run.Begin(options, &error)) << error;
    int frame = 1;
    for (; frame <= frames; ++frame) {
      run.BeforeFrame(frame);
      Engine::Tick(1.0f / 60.0f);
      run.AfterFrame(frame);
      if (run.LevelOver()) break;
    }
    // A break leaves frame at the last frame played, but a loop that runs out leaves it one past:
    // with 7200 frames it ends at 7201, and min brings it back to 7200.
    nlohmann::json out = GameApp::Summary(std::min(frame, frames));
    // Where both objects have a key, the run's own value replaces the summary's.
    out.update(run.Outcome());
    EXPECT_TRUE(run.End(&error)) << error;
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
    TrackRun::ClearChosenLevel();
    return out;
  }
  static TrackRun::Options BotOn(int level) {
    TrackRun::Options o;
    o.bot = true;
    o.level = level;
    return o;
  }
};

TEST_P(LevelRunTest, TheBotFinishesTheLevelWithTheStartingCarTheSameWayTwice) {
  nlohmann::json first = Run(BotOn(GetParam()), 7200);
  SCOPED_TRACE(first.dump());
  EXPECT_EQ(first["result"], "success");
  EXPECT_EQ(first["level"], GetParam());
  EXPECT_EQ(first["car"], 0);
  EXPECT_TRUE(first["failType"].is_null());
  EXPECT_GT(first["hp"].get<float>(), 0);
  EXPECT_LT(first["distanceLeft"].get<float>(), 3);
  // The first chapter's mascots stand where a good run smashes them all.
  EXPECT_GT(first["mascots"].get<int>(), 0);
  EXPECT_TRUE(first["mascotsLeft"].empty()) << first["mascotsLeft"].dump();
  // Pads to two digits: 7 gives "Level_07", and anything from 10 up expects "Level_10", so this
  // holds only while the range below ends at 10.
  EXPECT_EQ(first["scene"], GetParam() < 10 ? "Level_0" + std::to_string(GetParam()) : "Level_10");
  nlohmann::json second = Run(BotOn(GetParam()), 7200);
  EXPECT_EQ(first, second);
}

// Range leaves out its end, so these are levels 1 to 10.
INSTANTIATE_TEST_SUITE_P(FirstChapter, LevelRunTest, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

using LevelTapeTest = LevelRunTest;

// Under TEST_F no parameter is set, so these tests must not call GetParam.
TEST_F(LevelTapeTest, ARecordedLevelRunPlaysBackToTheSameOutcome) {
  TrackRun::Options record = BotOn(5);
  // The tape has to lie outside dataDir(), which the second Run empties before playing it.
  record.record = (scratch() / "level5.json").string();
  nlohmann::json recorded = Run(record, 7200);
  ASSERT_EQ(recorded["result"], "success");
  TrackRun::Options play;
  play.level = 5;
  play.tape = record.record;
  nlohmann::json played = Run(play, 7200);
  EXPECT_EQ(played, recorded);
}

TEST_F(LevelTapeTest, TheDefaultStartOfAFirstRunPlaysTheFirstLevelToSuccess) {
  TrackRun::Options options;
  options.bot = true;
  nlohmann::json out = Run(options, 3600);
  EXPECT_EQ(out["result"], "success");
  EXPECT_EQ(out["level"], 1);
  EXPECT_EQ(out["scene"], "Level_01");
}

TEST_F(LevelTapeTest, AFirstRunMeetsEveryGuideStepOfTheFirstLevelAndTheTapeOfItPlaysBackThroughThem) {
  TrackRun::Options record;
  record.bot = true;
  record.record = (scratch() / "first.json").string();
  nlohmann::json out = Run(record, 7200);
  EXPECT_EQ(out["result"], "success");
  EXPECT_EQ(out["scene"], "Level_01");
  // The set ignores order and repeats, so the size check on the list itself is what catches a
  // guide step met twice.
  const std::set<std::string> steps(out["guides"].begin(), out["guides"].end());
  EXPECT_EQ(steps, (std::set<std::string>{"Accelerator", "Brake", "HPDeduction", "Mascot", "FlipForward", "FlipBack"}))
      << out["guides"].dump();
  EXPECT_EQ(out["guides"].size(), 6u) << "each once";
  // No level is given here either, so playback starts the same way the recording did.
  TrackRun::Options play;
  play.tape = record.record;
  EXPECT_EQ(Run(play, 7200), out);
}

TEST_F(LevelTapeTest, ALevelOrEndlessMapWithoutItsSceneIsRefusedWithAReason) {
  // The source assets with a build list that stops after the first level.
  std::filesystem::copy(TUMBLEROAD_SOURCE_ASSETS, scratch() / "assets", std::filesystem::copy_options::recursive);
  WriteFile("assets/Scenes/BuildSettings.json",
            R"({"scenes": ["Scenes/Boot", "Scenes/Game", "Scenes/Levels/Level_01"]})");
  Launch("", (scratch() / "assets").string());
  struct Case {
    TrackRun::Options options;
    std::string says;
  };
  TrackRun::Options level0, level11, endless4, both;
  level0.level = 0;
  // 11 is within 1 to 70, so it gets past the range check and fails on the scene missing from the
  // shortened list.
  level11.level = 11;
  endless4.endless = 4;
  both.level = 1;
  both.endless = 1;
  for (const Case& c : {Case{level0, "--level takes a level from 1 to 70"}, Case{level11, "no scene \"Level_11\""},
                        Case{endless4, "--endless takes an endless map from 1 to 3"}, Case{both, "give one of them"}}) {
    // A fresh string for each case, so an earlier message cannot satisfy a later search.
    std::string error;
    EXPECT_FALSE(TrackRun::CheckLevel(c.options, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
