// The best run's ghost, as a player meets it: a second attempt of a level has the first
// one's car beside it, on exactly the poses that run recorded; a better run takes its
// place; the setting turns it off; a damaged or pose-less best file leaves none, and
// the level still plays. The ghost never changes the run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "app/ReplayRecorder.h"
#include "app/TrackRun.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "level/LevelController.h"
#include "screens/UIPanel_GameSucceeded.h"
#include "screens/GhostTimeText.h"
#include "screens/UIPanel_Seting.h"
#include "support/GameHarness.h"
#include "ui/GameUIManager.h"
#include "vehicle/CarPoseRecorder.h"
#include "vehicle/GhostCar.h"
#include "vehicle/PlayerCarController.h"

namespace {

namespace fs = std::filesystem;
using GameCode::CarPose;
using GameCode::CarPoseTrack;
using GameCode::GhostCar;

constexpr float kPlace = 0.5f / CarPoseTrack::kUnitsPerMetre + 1e-4f;
constexpr float kTurn = 0.5f / CarPoseTrack::kUnitsPerDegree + 1e-3f;

// What one attempt of a level showed, frame by frame.
struct Attempt {
  nlohmann::json outcome;
  PedalTape played;
  CarPoseTrack track;                  // this run's own poses, as kept
  std::vector<std::vector<CarPose>> seen;  // the car's bodies after each step
  std::vector<std::string> hashes;     // the car's state each second
  bool ghostDrove = false;
  // Each frame with a ghost: its step, and its pose of every body there.
  std::vector<std::pair<int, std::vector<CarPose>>> ghost;
  std::vector<std::pair<int, float>> ghostOpacity;  // each frame with a ghost: its step, how opaque
  std::optional<int> ghostFinishStep;
  std::optional<double> readout;  // the success screen's time against the ghost
  std::string readoutText;
  Engine::Color readoutColor;
  std::optional<fs::path> kept;
};

class GhostTest : public TestSupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SkipFirstRun();
  }
  void TearDown() override {
    TrackRun::ClearChosenLevel();
    GameTest::TearDown();
  }

  // One attempt of level 3 as the game plays it, on the data folder as earlier attempts
  // left it; the run is kept at its result, as every finished run is.
  Attempt Play(TrackRun::Options options) {
    if (!options.endless) options.level = 3;
    TrackRun::StartChosenLevel(options);
    Launch();
    std::string error;
    TrackRun run;
    EXPECT_TRUE(run.Begin(options, &error)) << error;
    Attempt out;
    ReplayCheck check;
    // Runs are kept as the game keeps them.
    ReplayRecorder recorder;
    for (int frame = 1; frame <= 30000 && !run.LevelOver(); ++frame) {
      run.BeforeFrame(frame);
      Engine::Tick(1.0f / 60.0f);
      run.AfterFrame(frame);
      recorder.AfterFrame();
      check.AfterFrame(frame);
      Look(out);
    }
    EXPECT_TRUE(run.LevelOver());
    out.outcome = run.Outcome();
    out.played = run.Played();
    out.ghostDrove = GhostCar::DroveThisRun();
    out.hashes = check.hashes();
    if (auto track = GameCode::CarPoseRecorder::CurrentTrack()) out.track = *track;
    out.kept = recorder.LastFile();
    EXPECT_TRUE(out.kept) << recorder.LastError();
    // The result screen as it opens.
    for (int i = 0; i < 10; ++i) {
      Engine::Tick(1.0f / 60.0f);
      Look(out);
    }
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
    TrackRun::ClearChosenLevel();
    return out;
  }
  static void Look(Attempt& out) {
    const GameCode::CarPoseRecorder* recorder = GameCode::CarPoseRecorder::Find();
    const CarPoseTrack* track = recorder ? recorder->Track() : nullptr;
    GameCode::LevelController* level = GameCode::LevelController::Instance();
    if (track && level && level->PlayerCar() && static_cast<size_t>(track->steps()) == out.seen.size() + 1) {
      std::vector<CarPose> now;
      for (Engine::Rigidbody2D* body : level->PlayerCar()->gameObject()->GetComponentsInChildren<Engine::Rigidbody2D>())
        now.push_back({body->position().x, body->position().y, body->rotation()});
      out.seen.push_back(std::move(now));
    }
    if (const GhostCar* ghost = GhostCar::Current()) {
      std::vector<CarPose> poses;
      for (size_t b = 0; b < ghost->track().bodies.size(); ++b) poses.push_back(ghost->Pose(b));
      // The ghost is at the step the player's car has just made.
      EXPECT_EQ(ghost->Step(), track ? track->steps() - 1 : -1);
      out.ghost.emplace_back(ghost->Step(), std::move(poses));
      out.ghostOpacity.emplace_back(ghost->Step(), ghost->Opacity());
      out.ghostFinishStep = ghost->FinishStep();
    }
    GameCore::GameUIManager* ui = GameCore::Game::UIManager();
    auto* screen = ui ? ui->FindInstance(typeid(GameCode::UIPanel_GameSucceeded)) : nullptr;
    auto* readout = screen ? screen->gameObject()->GetComponentInChildren<GameCode::GhostTimeText>() : nullptr;
    if (readout && readout->Shown() && !out.readout) {
      out.readout = readout->Shown();
      out.readoutText = readout->ValueText() ? readout->ValueText()->text.value() : "";
      out.readoutColor = readout->ValueText() ? readout->ValueText()->color : Engine::Color::clear();
      EXPECT_TRUE(readout->ValueText() && readout->ValueText()->gameObject()->activeInHierarchy());
    }
  }
  static TrackRun::Options Bot() {
    TrackRun::Options o;
    o.bot = true;
    return o;
  }
  // The pedals of `played` after `idle` frames of waiting: the same drive, started late.
  TrackRun::Options Late(const PedalTape& played, int idle) {
    PedalTape tape;
    for (int i = 0; i < idle; ++i) tape.Append({});
    for (int f = 1; f <= played.frameCount(); ++f) tape.Append(played.At(f));
    const fs::path file = scratch() / ("late-" + std::to_string(idle) + ".json");
    std::string error;
    EXPECT_TRUE(tape.Save(file, &error)) << error;
    TrackRun::Options o;
    o.tape = file.string();
    return o;
  }
};

TEST_F(GhostTest, ASecondAttemptShowsTheFirstRunsCarExactlyOnItsRecordedPoses) {
  const Attempt first = Play(Bot());
  ASSERT_EQ(first.outcome["result"], "success");
  EXPECT_FALSE(first.ghostDrove);
  EXPECT_TRUE(first.ghost.empty());
  ASSERT_FALSE(first.track.empty());

  // The player sets off three quarters of a second late: the ghost drives ahead.
  const Attempt second = Play(Late(first.played, 45));
  ASSERT_EQ(second.outcome["result"], "success");
  EXPECT_TRUE(second.ghostDrove);
  ASSERT_FALSE(second.ghost.empty());
  EXPECT_EQ(second.ghost.front().first, 0);
  int compared = 0;
  bool apart = false;
  for (const auto& [step, poses] : second.ghost) {
    if (step < static_cast<int>(second.seen.size()) && std::abs(poses[0].x - second.seen[step][0].x) > 1) apart = true;
    if (!first.track.IsSampled(step)) continue;
    ++compared;
    for (size_t b = 0; b < poses.size(); ++b) {
      const CarPose want = first.track.At(b, step);
      ASSERT_EQ(poses[b].x, want.x) << "step " << step << " body " << b;
      ASSERT_EQ(poses[b].y, want.y) << "step " << step << " body " << b;
      ASSERT_EQ(poses[b].angle, want.angle) << "step " << step << " body " << b;
      // ... which is where the first run's car was.
      ASSERT_NEAR(poses[b].x, first.seen[step][b].x, kPlace) << "step " << step;
      ASSERT_NEAR(poses[b].y, first.seen[step][b].y, kPlace) << "step " << step;
      ASSERT_NEAR(poses[b].angle, first.seen[step][b].angle, kTurn) << "step " << step;
    }
  }
  EXPECT_GE(compared, first.track.steps() / CarPoseTrack::kEvery);
  EXPECT_TRUE(apart) << "the ghost should be ahead of the late car";
  // A ghost that finished stays in view, past its last pose too.
  ASSERT_GT(second.ghostOpacity.back().first, first.track.steps());
  for (const auto& [step, opacity] : second.ghostOpacity) ASSERT_FLOAT_EQ(opacity, GhostCar::kAlpha) << "step " << step;
  // The late car finished behind the ghost, and the success screen says by how much.
  ASSERT_TRUE(second.readout && first.track.finishStep && second.track.finishStep);
  const int behind = *second.track.finishStep - *first.track.finishStep;
  EXPECT_GT(behind, 30);
  EXPECT_NEAR(*second.readout, behind / 60.0, 1e-6);
  EXPECT_EQ(second.readoutText, GameCode::GhostTimeText::Format(behind / 60.0));
  EXPECT_EQ(second.readoutText[0], '+');
  EXPECT_GT(second.readoutColor.r, second.readoutColor.g);
}

TEST_F(GhostTest, ABetterRunReplacesTheGhostAndTheSuccessScreenTellsTheGain) {
  const Attempt bot = Play(Bot());
  const fs::path botFile = *bot.kept;
  // Only a slow run is kept to begin with: the bot's drive, two seconds late.
  const Attempt slow = Play(Late(bot.played, 120));
  fs::remove(botFile);
  ASSERT_EQ(slow.outcome["result"], "success");
  ASSERT_TRUE(slow.track.finishStep);

  const Attempt fast = Play(Bot());
  ASSERT_TRUE(fast.ghostDrove);
  EXPECT_EQ(fast.ghostFinishStep, slow.track.finishStep);
  ASSERT_TRUE(fast.readout && fast.track.finishStep);
  const int gained = *fast.track.finishStep - *slow.track.finishStep;
  EXPECT_LT(gained, -90);
  EXPECT_NEAR(*fast.readout, gained / 60.0, 1e-6);
  EXPECT_EQ(fast.readoutText, GameCode::GhostTimeText::Format(gained / 60.0));
  EXPECT_EQ(fast.readoutText[0], '-');
  EXPECT_GT(fast.readoutColor.g, fast.readoutColor.r);

  // The next attempt races the faster run.
  const Attempt next = Play(Late(bot.played, 30));
  ASSERT_TRUE(next.ghostDrove);
  EXPECT_EQ(next.ghostFinishStep, fast.track.finishStep);
  ASSERT_TRUE(next.track.finishStep);
  EXPECT_EQ(next.readoutText, GameCode::GhostTimeText::Format((*next.track.finishStep - *fast.track.finishStep) / 60.0));
}

TEST_F(GhostTest, TheSettingTurnedOffByKeyboardInTheSettingsShowsNoGhostAndTheRunIsTheSame) {
  Play(Bot());
  const Attempt withGhost = Play(Bot());
  ASSERT_TRUE(withGhost.ghostDrove);

  // The settings over the menu, by keyboard as by touch: down past both sliders to the
  // ghost switch, then Enter.
  Launch("Game");
  for (int i = 0; i < 60 && !GameCore::Game::IsReady(); ++i) Engine::Tick(1.0f / 60.0f);
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  ASSERT_TRUE(ui);
  ui->OpenPanel<GameCode::UIPanel_Seting>();
  for (int i = 0; i < 30; ++i) Engine::Tick(1.0f / 60.0f);
  auto* settings = ui->GetPanel<GameCode::UIPanel_Seting>();
  ASSERT_TRUE(settings && settings->Txt_Ghost());
  EXPECT_EQ(settings->Txt_Ghost()->text, "ON");
  auto press = [](Engine::KeyCode key) {
    Engine::Input::QueueKey(key, true);
    Engine::Tick(1.0f / 60.0f);
    Engine::Input::QueueKey(key, false);
    for (int i = 0; i < 3; ++i) Engine::Tick(1.0f / 60.0f);
  };
  press(Engine::KeyCode::DownArrow);
  press(Engine::KeyCode::DownArrow);
  press(Engine::KeyCode::Return);
  EXPECT_EQ(settings->Txt_Ghost()->text, "OFF");
  EXPECT_FALSE(GhostCar::SettingOn());
  GameApp::Stop();
  GameCore::GameTestAccess::Clear();

  // Kept with the other settings: the next start still has it off.
  const Attempt without = Play(Bot());
  EXPECT_FALSE(without.ghostDrove);
  EXPECT_TRUE(without.ghost.empty());
  EXPECT_FALSE(without.readout);
  // The ghost touched nothing: the run with it went exactly as the run without.
  EXPECT_EQ(without.hashes, withGhost.hashes);
  EXPECT_EQ(without.outcome["finishFrame"], withGhost.outcome["finishFrame"]);
}

TEST_F(GhostTest, AGhostWhoseRunStoppedShortOfTheFinishFadesAwayWhereItStopped) {
  const Attempt first = Play(Bot());
  ASSERT_TRUE(first.kept);
  // The kept best run becomes one that ended at step 600, on the road, never finishing.
  constexpr int kEnd = 600;
  ASSERT_GT(static_cast<int>(first.seen.size()), kEnd + 2 * GhostCar::kFadeSteps);
  CarPoseTrack cut;
  cut.car = first.track.car;
  cut.bodies = first.track.bodies;
  for (int step = 0; step < kEnd; ++step) cut.Append(first.seen[static_cast<size_t>(step)]);
  nlohmann::json file;
  {
    std::ifstream in(*first.kept);
    file = nlohmann::json::parse(in);
  }
  file["poses"] = cut.ToJson();
  file["replay"]["result"] = "fail";
  std::ofstream(*first.kept, std::ios::trunc) << file.dump();

  const Attempt second = Play(Bot());
  ASSERT_TRUE(second.ghostDrove);
  ASSERT_EQ(second.outcome["result"], "success");
  EXPECT_FALSE(second.ghostFinishStep);
  bool fading = false, gone = false;
  float before = GhostCar::kAlpha;
  for (const auto& [step, opacity] : second.ghostOpacity) {
    if (step < kEnd) {
      ASSERT_FLOAT_EQ(opacity, GhostCar::kAlpha) << "still driving at step " << step;
      continue;
    }
    ASSERT_LE(opacity, before) << "step " << step;
    before = opacity;
    if (opacity > 0 && opacity < GhostCar::kAlpha) fading = true;
    if (step >= kEnd + GhostCar::kFadeSteps) {
      ASSERT_EQ(opacity, 0) << "gone by step " << step;
      gone = true;
    }
  }
  EXPECT_TRUE(fading) << "it fades, rather than vanishing at once";
  EXPECT_TRUE(gone);
  // The ghost stayed where its run stopped while it faded, rather than driving on.
  EXPECT_EQ(second.ghost.back().second[0].x, cut.At(0, kEnd - 1).x);
  EXPECT_EQ(second.hashes, first.hashes) << "the ghost touches nothing";
}

TEST(GhostTimeTextTest, ReadsAsAPlayerReadsASplit) {
  const std::pair<double, const char*> cases[] = {
      {-1.24, "-1.24 s"}, {0.8, "+0.80 s"}, {0, "0.00 s"}, {-0.004, "0.00 s"}, {-0.05, "-0.05 s"}, {61.5, "+61.50 s"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(GameCode::GhostTimeText::Format(seconds), text) << seconds;
}

TEST_F(GhostTest, OnAnEndlessMapTheRetriesGhostDrivesTheRoadItsRunDrove) {
  // A player's retry from the result screen, in the same game: the road of a new run is
  // laid afresh, but the ghost's run had its own road.
  TrackRun::Options options = Bot();
  options.endless = 1;
  options.soak = true;
  TrackRun::StartChosenLevel(options);
  Launch();
  std::string error;
  TrackRun run;
  ASSERT_TRUE(run.Begin(options, &error)) << error;
  ReplayRecorder recorder;
  Attempt first, second;
  auto playToTheEnd = [&](Attempt& out) {
    for (int frame = 1; frame <= 30000 && !run.LevelOver(); ++frame) {
      run.BeforeFrame(frame);
      Engine::Tick(1.0f / 60.0f);
      run.AfterFrame(frame);
      recorder.AfterFrame();
      Look(out);
    }
    ASSERT_TRUE(run.LevelOver());
    out.outcome = run.Outcome();
    out.ghostDrove = GhostCar::DroveThisRun();
    if (auto track = GameCode::CarPoseRecorder::CurrentTrack()) out.track = *track;
  };
  playToTheEnd(first);
  ASSERT_TRUE(recorder.LastFile()) << recorder.LastError();
  EXPECT_FALSE(first.ghostDrove);
  ASSERT_TRUE(run.Retry());
  playToTheEnd(second);
  ASSERT_TRUE(second.ghostDrove);
  // The same road, piece for piece, under the ghost as under its run.
  EXPECT_EQ(second.outcome["road"], first.outcome["road"]) << first.outcome.dump() << second.outcome.dump();
  int compared = 0;
  for (const auto& [step, poses] : second.ghost)
    if (first.track.IsSampled(step) && step < static_cast<int>(first.seen.size())) {
      ++compared;
      ASSERT_EQ(poses[0].x, first.track.At(0, step).x) << step;
      ASSERT_NEAR(poses[0].y, first.seen[step][0].y, kPlace) << step;
    }
  EXPECT_GT(compared, 100);
}

struct Spoil {
  const char* name;
  std::function<void(nlohmann::json&, std::string&)> apply;  // on the parsed file, or on its text
};

class SpoiltBestTest : public GhostTest, public ::testing::WithParamInterface<Spoil> {};

TEST_P(SpoiltBestTest, ShowsNoGhostAndTheLevelPlays) {
  const Attempt first = Play(Bot());
  ASSERT_TRUE(first.kept);
  nlohmann::json file;
  {
    std::ifstream in(*first.kept);
    file = nlohmann::json::parse(in);
  }
  std::string text;
  GetParam().apply(file, text);
  std::ofstream(*first.kept, std::ios::trunc) << (text.empty() ? file.dump() : text);

  const Attempt second = Play(Bot());
  EXPECT_FALSE(second.ghostDrove);
  EXPECT_TRUE(second.ghost.empty());
  EXPECT_EQ(second.outcome["result"], "success");
  EXPECT_EQ(second.hashes, first.hashes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpoiltBestTest,
    ::testing::Values(Spoil{"WithoutPoses", [](nlohmann::json& f, std::string&) { f.erase("poses"); }},
                      Spoil{"PosesCutShort",
                            [](nlohmann::json& f, std::string&) {
                              auto& data = f["poses"]["data"];
                              data.erase(data.begin() + static_cast<long>(data.size() / 2), data.end());
                            }},
                      Spoil{"PosesOfAnotherCar", [](nlohmann::json& f, std::string&) { f["poses"]["bodies"] = {"Hull"}; }},
                      Spoil{"TornInHalf",
                            [](nlohmann::json& f, std::string& text) {
                              const std::string whole = f.dump();
                              text = whole.substr(0, whole.size() / 2);
                            }}),
    [](const ::testing::TestParamInfo<Spoil>& info) { return std::string(info.param.name); });

// The runner as a tool sees it: the line says whether a ghost drove, and a replay of a
// kept run shows no ghost of itself.
std::string Runner() { return std::string(TUMBLEROAD_BUILD_DIR) + "/app/tumbleroad-run"; }

nlohmann::json RunnerLine(const std::string& args) {
  FILE* pipe = ::popen((Runner() + " --quiet " + args + " 2>/dev/null").c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  ::pclose(pipe);
  return nlohmann::json::parse(out, nullptr, false);
}

TEST_F(GhostTest, TheRunnersLineSaysWhenAGhostDroveAndAReplayShowsNone) {
  ASSERT_TRUE(fs::exists(Runner())) << "build tumbleroad-run first";
  const std::string data = " --level 3 --bot --frames 7200 --data-dir " + dataDir().string();
  const nlohmann::json first = RunnerLine(data);
  ASSERT_EQ(first.value("result", ""), "success") << first.dump();
  EXPECT_EQ(first["ghost"], false);
  const nlohmann::json second = RunnerLine(data);
  EXPECT_EQ(second["ghost"], true) << second.dump();
  // The car went the same way with its ghost beside it as it went alone.
  std::string error;
  auto alone = Replay::Load(first["replayFile"].get<std::string>(), &error);
  auto beside = Replay::Load(second["replayFile"].get<std::string>(), &error);
  ASSERT_TRUE(alone && beside) << error;
  EXPECT_EQ(beside->hashes, alone->hashes);
  EXPECT_EQ(second["finishFrame"], first["finishFrame"]);
  // Without --frames the film runs to its own end, every recorded second checked.
  const nlohmann::json replay =
      RunnerLine("--replay " + first["replayFile"].get<std::string>() + " --data-dir " + dataDir().string());
  EXPECT_EQ(replay["ghost"], false) << replay.dump();
  EXPECT_EQ(replay["replayMatched"], true);
  EXPECT_EQ(replay["result"], "success");
  EXPECT_EQ(replay["replaySeconds"], replay["replayRecordedSeconds"]);
  EXPECT_EQ(replay["replaySeconds"].get<size_t>(), alone->hashes.size());
}

}  // namespace
