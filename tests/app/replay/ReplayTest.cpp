// Kept runs: a level run re-run from its tape goes the same way second by second, a
// changed level shows where it parts, and the replay folder keeps what it promises.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "app/replay/ChangedLevel.h"
#include "app/TrackRun.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;

class ReplayRunTest : public TestSupport::GameTest {
 protected:
  void TearDown() override {
    TrackRun::ClearChosenLevel();
    GameTest::TearDown();
  }
  struct Result {
    nlohmann::json outcome;
    PedalTape played;
    ReplayCheck check;
    std::optional<Replay> kept;  // the run as the game keeps it
  };
  // One run as tumbleroad-run does it, on a fresh data folder, stopping at the result.
  Result Run(TrackRun::Options options, std::vector<std::string> expected = {}, const std::string& assets = "") {
    fs::remove_all(dataDir());
    TrackRun::StartChosenLevel(options);
    Launch("", assets);
    std::string error;
    EXPECT_TRUE(TrackRun::CheckLevel(options, &error)) << error;
    TrackRun run;
    EXPECT_TRUE(run.Begin(options, &error)) << error;
    Result result{{}, {}, ReplayCheck(std::move(expected)), std::nullopt};
    for (int frame = 1; frame <= 7200; ++frame) {
      run.BeforeFrame(frame);
      Engine::Tick(1.0f / 60.0f);
      run.AfterFrame(frame);
      result.check.AfterFrame(frame);
      if (run.LevelOver()) break;
    }
    result.check.Finish();
    result.outcome = run.Outcome();
    result.played = run.Played();
    result.kept = Replay::FromRun(result.played, result.outcome, result.check.hashes());
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
    TrackRun::ClearChosenLevel();
    return result;
  }
  // A bot run of level 3, kept as the game keeps it; the file it went to.
  fs::path RecordLevel3(Replay& kept) {
    TrackRun::Options bot;
    bot.bot = true;
    bot.level = 3;
    Result recorded = Run(bot);
    EXPECT_EQ(recorded.outcome["result"], "success") << recorded.outcome.dump();
    EXPECT_TRUE(recorded.kept.has_value());
    if (!recorded.kept) return {};
    kept = *recorded.kept;
    std::string error;
    auto file = ReplayStore(scratch() / "kept").Keep(kept, &error);
    EXPECT_TRUE(file.has_value()) << error;
    return file.value_or(fs::path());
  }
  static TrackRun::Options Play(const fs::path& file, int level) {
    TrackRun::Options o;
    o.tape = file.string();
    o.level = level;
    return o;
  }
};

TEST_F(ReplayRunTest, AKeptLevelRunReRunsWithEverySecondsHashMatching) {
  Replay kept;
  const fs::path file = RecordLevel3(kept);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(kept.mode, "level");
  EXPECT_EQ(kept.number, 3);
  EXPECT_EQ(kept.car, 0);
  EXPECT_TRUE(kept.upgrades.contains("engine")) << kept.upgrades.dump();
  ASSERT_GT(kept.hashes.size(), 5u);
  // Seconds of a moving car differ from each other: the hash follows the car.
  EXPECT_NE(kept.hashes[1], kept.hashes[4]);

  std::string error;
  auto loaded = Replay::Load(file, &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->hashes, kept.hashes);

  Result again = Run(Play(file, 3), loaded->hashes);
  EXPECT_TRUE(again.check.Matched()) << "first mismatch at second " << again.check.FirstMismatch().value_or(0);
  EXPECT_EQ(again.check.hashes(), kept.hashes);
  EXPECT_EQ(again.outcome["result"], "success");
}

TEST_F(ReplayRunTest, OneMovedGroundPointMakesTheReRunReportTheFirstSecondItParts) {
  Replay kept;
  const fs::path file = RecordLevel3(kept);
  ASSERT_FALSE(file.empty());

  const fs::path assets = AssetsWithOneGroundPointRaised(scratch());
  ASSERT_FALSE(assets.empty());

  Result changed = Run(Play(file, 3), kept.hashes, assets.string());
  ASSERT_FALSE(changed.check.Matched());
  const int second = *changed.check.FirstMismatch();
  // The car reaches the bump seconds into the run, and the report is the earliest
  // second that differs.
  EXPECT_GT(second, 1);
  for (int s = 1; s < second; ++s) EXPECT_EQ(changed.check.hashes()[s - 1], kept.hashes[s - 1]) << "second " << s;
  ASSERT_LE(static_cast<size_t>(second), changed.check.hashes().size());
  EXPECT_NE(changed.check.hashes()[second - 1], kept.hashes[second - 1]);
}

// The folder without the game: what is kept, what is trimmed, what is skipped.
class ReplayStoreTest : public TestSupport::EngineTest {
 protected:
  static Replay RunOf(int level, std::string result, int time, std::int64_t savedAt) {
    Replay run;
    run.number = level;
    run.result = std::move(result);
    run.time = time;
    run.savedAt = savedAt;
    run.tape.Append({true, false});
    run.hashes = {"0123456789abcdef"};
    return run;
  }
};

TEST_F(ReplayStoreTest, KeepsTheBestOfEachLevelAndTheLastTenRuns) {
  ReplayStore store(scratch());
  std::string error;
  // The best run of level 1 comes first, then twelve slower ones; level 2 has one failure.
  ASSERT_TRUE(store.Keep(RunOf(1, "success", 20, 1), &error)) << error;
  ASSERT_TRUE(store.Keep(RunOf(2, "fail", 5, 2), &error)) << error;
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(store.Keep(RunOf(1, "success", 30 + i, 10 + i), &error)) << error;
  std::vector<ReplayStore::Entry> all = store.LoadAll();
  ASSERT_EQ(all.size(), 12u);  // two bests and the last ten
  EXPECT_EQ(all.front().run.time, 20);
  EXPECT_EQ(all[1].run.number, 2);
  EXPECT_EQ(all[2].run.savedAt, 12);
  EXPECT_EQ(all.back().run.savedAt, 21);
  auto best = store.Best("level", 1);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->run.time, 20);
  // A faster run replaces the best; the old best leaves once it is not among the last ten.
  ASSERT_TRUE(store.Keep(RunOf(1, "success", 10, 30), &error)) << error;
  EXPECT_EQ(store.Best("level", 1)->run.time, 10);
  all = store.LoadAll();
  EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const auto& e) { return e.run.time == 20; }));
}

struct Damage {
  const char* name;
  const char* text;
};

class DamagedReplayTest : public ReplayStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedReplayTest, IsSkippedWithAWarningAndLeftInPlace) {
  ReplayStore store(scratch());
  std::string error;
  ASSERT_TRUE(store.Keep(RunOf(4, "success", 12, 5), &error)) << error;
  WriteFile("replays/run-1-1-1.json", GetParam().text);
  ASSERT_FALSE(Replay::Load(scratch() / "replays" / "run-1-1-1.json", &error));
  EXPECT_NE(error.find("run-1-1-1.json"), std::string::npos) << error;
  TestSupport::LogCapture log;
  std::vector<ReplayStore::Entry> all = store.LoadAll();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].run.number, 4);
  EXPECT_TRUE(log.Contains("Skipped a damaged replay")) << ::testing::PrintToString(log.lines);
  // Keeping more runs leaves the damaged file for the player to look at.
  ASSERT_TRUE(store.Keep(RunOf(4, "success", 11, 6), &error)) << error;
  EXPECT_TRUE(fs::exists(scratch() / "replays" / "run-1-1-1.json"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedReplayTest,
    ::testing::Values(Damage{"CutShort", R"({"format": "tumbleroad-pedals", "segments": [[3, 1, 0)"},
                      Damage{"NoLevel", R"({"segments": [[3, 1, 0]], "replay": {"hashes": []}})"},
                      Damage{"BadHash", R"({"segments": [], "replay": {"mode": "level", "number": 1, "hashes": ["xyz"]}})"},
                      Damage{"HoldBeforeTheFirstFrame", R"({"segments": [[3, 1, 0]], "replay": {"mode": "level", "number": 1, "hashes": [], "holds": [0]}})"},
                      Damage{"PedalTapWithoutItsCounts", R"({"segments": [[3, 1, 0]], "replay": {"mode": "level", "number": 1, "hashes": [], "pedalTaps": [[5]]}})"},
                      Damage{"NegativePedalTaps", R"({"segments": [[3, 1, 0]], "replay": {"mode": "level", "number": 1, "hashes": [], "pedalTaps": [[5, -1, 0]]}})"},
                      Damage{"NotATape", R"({"segments": [[0, 1, 0]], "replay": {"mode": "level", "number": 1, "hashes": []}})"},
                      Damage{"Empty", ""}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
