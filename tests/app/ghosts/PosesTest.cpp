// The poses a kept run carries for its ghost: what the car did, step for step, in a
// file small enough to keep, read back as written, and a damaged part costs only the ghost.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "app/TrackRun.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/LevelController.h"
#include "support/GameHarness.h"
#include "vehicle/CarPoseRecorder.h"
#include "vehicle/PlayerCarController.h"

namespace {

namespace fs = std::filesystem;
using GameCode::CarPose;
using GameCode::CarPoseTrack;

// Half a quantum: the most a stored pose may differ from the pose it stores.
constexpr float kPlace = 0.5f / CarPoseTrack::kUnitsPerMetre + 1e-4f;
constexpr float kTurn = 0.5f / CarPoseTrack::kUnitsPerDegree + 1e-3f;

CarPoseTrack Swinging(int steps) {
  CarPoseTrack track;
  track.bodies = {"", "Wheel"};
  for (int s = 0; s < steps; ++s) {
    const float t = s / 60.0f;
    const CarPose poses[2] = {{3 + 12 * t, std::sin(t * 5), 30 * std::sin(t)}, {4 + 12 * t, -0.4f, -900 * t}};
    track.Append(poses);
  }
  return track;
}

TEST(CarPoseTrackTest, ReadsBackAsWrittenExactAtEverySampledStepAndBetween) {
  // 37 steps: the last one is off the sampling grid and is kept all the same.
  const CarPoseTrack track = Swinging(37);
  ASSERT_EQ(track.steps(), 37);
  ASSERT_TRUE(track.IsSampled(36));
  std::string error;
  auto back = CarPoseTrack::FromJson(nlohmann::json::parse(track.ToJson().dump()), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->bodies, track.bodies);
  for (double step = -1; step <= 40; step += 0.25)
    for (size_t b = 0; b < 2; ++b) {
      const CarPose a = track.At(b, step), c = back->At(b, step);
      EXPECT_EQ(a.x, c.x) << step;
      EXPECT_EQ(a.y, c.y) << step;
      EXPECT_EQ(a.angle, c.angle) << step;
    }
  for (int s = 0; s < 37; ++s) {
    if (!track.IsSampled(s)) continue;
    const float t = s / 60.0f;
    const CarPose wheel = track.At(1, s), body = track.At(0, s);
    EXPECT_NEAR(body.x, 3 + 12 * t, kPlace) << s;
    EXPECT_NEAR(body.y, std::sin(t * 5), kPlace) << s;
    EXPECT_NEAR(body.angle, 30 * std::sin(t), kTurn) << s;
    EXPECT_NEAR(wheel.angle, -900 * t, kTurn) << s;
  }
  // Between samples the wheel turns on the way it spun, not the short way round.
  EXPECT_NEAR(track.At(1, 2).angle, -900 * 2 / 60.0f, kTurn);
  // Past the end the car stays where it stopped.
  EXPECT_EQ(track.At(0, 500).x, track.At(0, 36).x);
}

struct BadPoses {
  const char* name;
  const char* poses;
};

class DamagedPosesTest : public TestSupport::EngineTest, public ::testing::WithParamInterface<BadPoses> {};

// The run stays (its tape re-runs); only the ghost is lost, with a warning.
TEST_P(DamagedPosesTest, LoadTheRunWithoutPosesAndWarn) {
  nlohmann::json file = {{"format", "tumbleroad-pedals"},
                         {"version", 1},
                         {"segments", {{3, 1, 0}}},
                         {"replay", {{"mode", "level"}, {"number", 2}, {"hashes", nlohmann::json::array()}}},
                         {"poses", nlohmann::json::parse(GetParam().poses)}};
  WriteFile("run.json", file.dump());
  TestSupport::LogCapture log;
  std::string error;
  auto run = Replay::Load(scratch() / "run.json", &error);
  ASSERT_TRUE(run) << error;
  EXPECT_EQ(run->number, 2);
  EXPECT_FALSE(run->poses);
  EXPECT_FALSE(run->posesError.empty());
  EXPECT_TRUE(log.Contains("has damaged poses and shows no ghost")) << ::testing::PrintToString(log.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPosesTest,
    ::testing::Values(BadPoses{"NotAnObject", "[1, 2, 3]"},
                      BadPoses{"NoBodies", R"({"every": 4, "steps": 1, "bodies": [], "data": []})"},
                      BadPoses{"ZeroEvery", R"({"every": 0, "steps": 1, "bodies": [""], "data": [1, 2, 3]})"},
                      BadPoses{"TooFewNumbers", R"({"every": 4, "steps": 6, "bodies": [""], "data": [1, 2, 3, 4, 5]})"},
                      BadPoses{"TooManyNumbers", R"({"every": 4, "steps": 1, "bodies": [""], "data": [1, 2, 3, 4]})"},
                      BadPoses{"AFraction", R"({"every": 4, "steps": 1, "bodies": [""], "data": [1, 2.5, 3]})"},
                      BadPoses{"OutOfRange", R"({"every": 4, "steps": 1, "bodies": [""], "data": [1, 2, 9e18]})"},
                      BadPoses{"FinishAfterTheEnd",
                               R"({"every": 4, "steps": 1, "bodies": [""], "finishStep": 9, "data": [1, 2, 3]})"}),
    [](const ::testing::TestParamInfo<BadPoses>& info) { return std::string(info.param.name); });

TEST(ReplayPosesTest, AFileWithoutPosesLoadsWithNone) {
  std::string error;
  auto run = Replay::Parse(nlohmann::json::parse(R"({"segments": [[3, 1, 0]],
      "replay": {"mode": "level", "number": 1, "hashes": []}})"),
                           &error);
  ASSERT_TRUE(run) << error;
  EXPECT_FALSE(run->poses);
  EXPECT_TRUE(run->posesError.empty());
  EXPECT_FALSE(run->ToJson().contains("poses"));
}

// A bot run of a level, as the runner plays it: the recorder's track against the car's
// own bodies, step by step.
class RecordedPosesTest : public TestSupport::GameTest {
 protected:
  void TearDown() override {
    TrackRun::ClearChosenLevel();
    GameTest::TearDown();
  }
};

TEST_F(RecordedPosesTest, ALevelRunKeepsEveryBodysPoseAtEachSampledStepInAFewKilobytesASecond) {
  SkipFirstRun();
  TrackRun::Options options;
  options.bot = true;
  options.level = 3;
  TrackRun::StartChosenLevel(options);
  Launch();
  std::string error;
  TrackRun run;
  ASSERT_TRUE(run.Begin(options, &error)) << error;
  // What each body did after each step, by the recorder's step count.
  std::vector<std::vector<CarPose>> seen;
  for (int frame = 1; frame <= 7200 && !run.LevelOver(); ++frame) {
    run.BeforeFrame(frame);
    Engine::Tick(1.0f / 60.0f);
    run.AfterFrame(frame);
    const CarPoseTrack* track = GameCode::CarPoseRecorder::Get().Track();
    GameCode::LevelController* level = GameCode::LevelController::Instance();
    if (!track || !level || !level->PlayerCar() || track->steps() == 0) continue;
    // Headless frames are one step each, but for the slow motion at the end.
    if (static_cast<size_t>(track->steps()) == seen.size()) continue;
    ASSERT_EQ(static_cast<size_t>(track->steps()), seen.size() + 1) << "frame " << frame;
    std::vector<CarPose> now;
    for (Engine::Rigidbody2D* body : level->PlayerCar()->gameObject()->GetComponentsInChildren<Engine::Rigidbody2D>())
      now.push_back({body->position().x, body->position().y, body->rotation()});
    seen.push_back(std::move(now));
  }
  ASSERT_TRUE(run.LevelOver());
  EXPECT_EQ(run.Outcome()["result"], "success");
  auto kept = GameCode::CarPoseRecorder::CurrentTrack();
  ASSERT_TRUE(kept);
  ASSERT_EQ(static_cast<size_t>(kept->steps()), seen.size());
  ASSERT_EQ(kept->bodies, (std::vector<std::string>{"", "Wheel_Front", "Wheel_Back"}));
  ASSERT_TRUE(kept->finishStep);
  EXPECT_GT(*kept->finishStep, 60);
  int compared = 0;
  for (size_t s = 0; s < seen.size(); ++s) {
    if (!kept->IsSampled(static_cast<int>(s))) continue;
    ++compared;
    for (size_t b = 0; b < 3; ++b) {
      const CarPose p = kept->At(b, static_cast<double>(s));
      ASSERT_NEAR(p.x, seen[s][b].x, kPlace) << "step " << s << " body " << b;
      ASSERT_NEAR(p.y, seen[s][b].y, kPlace) << "step " << s << " body " << b;
      ASSERT_NEAR(p.angle, seen[s][b].angle, kTurn) << "step " << s << " body " << b;
    }
  }
  EXPECT_GT(compared, static_cast<int>(seen.size()) / CarPoseTrack::kEvery - 1);
  // Through the file and back, as a kept run carries them; a minute of such driving stays
  // well under a hundred kilobytes.
  auto replay = Replay::FromRun(run.Played(), run.Outcome(), {});
  ASSERT_TRUE(replay);
  replay->poses = kept;
  ASSERT_TRUE(replay->Save(scratch() / "run.json", &error)) << error;
  auto loaded = Replay::Load(scratch() / "run.json", &error);
  ASSERT_TRUE(loaded && loaded->poses) << error;
  EXPECT_EQ(loaded->poses->At(1, 100.5).x, kept->At(1, 100.5).x);
  const double perMinute = static_cast<double>(kept->ToJson().dump().size()) / kept->steps() * 3600;
  EXPECT_LT(perMinute, 100'000) << perMinute;
  RecordProperty("pose_bytes_per_minute", static_cast<int>(perMinute));
}

}  // namespace
