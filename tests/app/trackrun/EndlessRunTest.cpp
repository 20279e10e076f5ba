// The runner on the endless maps: the outcome line reports the distance and the road,
// a run started the same way lays the same road, and a soak plays on through retries.
#include <nlohmann/json.hpp>
#include <string>

#include "app/TrackRun.h"
#include "game/Init.h"
#include "support/GameHarness.h"

namespace {

class EndlessRunnerTest : public TestSupport::GameTest {
 protected:
  void TearDown() override {
    TrackRun::ClearChosenLevel();
    GameTest::TearDown();
  }
  // One run as tumbleroad-run does it, on a fresh data folder.
  nlohmann::json Run(TrackRun::Options options, int frames) {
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
      if (run.LevelOver() && !run.Retry()) break;
    }
    nlohmann::json out = GameApp::Summary(std::min(frame, frames));
    out.update(run.Outcome());
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
    TrackRun::ClearChosenLevel();
    return out;
  }
  static TrackRun::Options Endless(int map, bool soak = false) {
    TrackRun::Options o;
    o.bot = true;
    o.endless = map;
    o.soak = soak;
    return o;
  }
};

TEST_F(EndlessRunnerTest, TheOutcomeGivesTheDistanceAndTheRoadTheSameWayTwice) {
  nlohmann::json first = Run(Endless(2), 2400);
  SCOPED_TRACE(first.dump());
  EXPECT_EQ(first["endless"], 2);
  EXPECT_EQ(first["scene"], "Endless_02");
  EXPECT_EQ(first["result"], "running");
  EXPECT_EQ(first["distance"], static_cast<int>(first["x"].get<float>()));
  EXPECT_GT(first["distance"].get<int>(), 160);
  EXPECT_EQ(first["pieces"], 3);
  EXPECT_GT(first["piecesMade"].get<int>(), 3);
  EXPECT_EQ(first["road"].size(), 3u);
  EXPECT_EQ(Run(Endless(2), 2400), first);
}

TEST_F(EndlessRunnerTest, ASoakRetriesAfterEachResultAndTheRoadNeverGrows) {
  // 250 s: past the end of a first run, which the drain closes at about 205 s.
  nlohmann::json out = Run(Endless(1, true), 15000);
  SCOPED_TRACE(out.dump());
  EXPECT_EQ(out["frames"], 15000);
  EXPECT_GE(out["runs"].get<int>(), 2);
  EXPECT_EQ(out["piecesMax"], 3);
  EXPECT_EQ(out["result"], "running") << "the retry is under way";
}

TEST_F(EndlessRunnerTest, ASoakNeedsAnEndlessMap) {
  Launch();
  TrackRun run;
  TrackRun::Options options;
  options.soak = true;
  std::string error;
  EXPECT_FALSE(run.Begin(options, &error));
  EXPECT_NE(error.find("--endless"), std::string::npos) << error;
}

}  // namespace
