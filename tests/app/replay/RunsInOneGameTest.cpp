// Levels played one after another in one game, as a player plays them: a film of an earlier
// run, played later in the same process, is that run again second by second, whatever
// was played in between (a portal's slow motion, a boss, an endless road).
#include <optional>
#include <string>
#include <vector>

#include "app/AdRunner.h"
#include "app/Replay.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/TrackRun.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/Game.h"
#include "game/ReplayMode.h"
#include "level/LevelController.h"
#include "screens/UIPanel_EnelessSettle.h"
#include "screens/UIPanel_GameFail.h"
#include "screens/UIPanel_GameSucceeded.h"
#include "screens/UIPanel_Main.h"
#include "screens/UPanel_SelectLv.h"
#include "support/GameHarness.h"
#include "ui/GameUIManager.h"

namespace {

// A level as the player counts them, or an endless map.
struct Pick {
  const char* name;
  int level = 0;
  int endless = 0;
};

class RunsInOneGameTest : public TestSupport::GameTest {
 protected:
  // Runs longer than this are cut: enough seconds for what a level carries over to show.
  static constexpr int kSeconds = 120;

  void TearDown() override {
    GameCode::ReplayMode::End();
    TrackRun::ClearChosenLevel();
    GameTest::TearDown();
  }

  void Frame(TrackRun* run = nullptr, ReplayPlayer* film = nullptr) {
    ++frame_;
    // Full-screen ads are closed as a player closes them, as the runner does.
    ads_.BeforeFrame();
    if (run) run->BeforeFrame(frame_);
    if (film) film->BeforeFrame();
    Engine::Tick(1.0f / 60.0f);
    if (run) run->AfterFrame(frame_);
    recorder_.AfterFrame();
    if (film) film->AfterFrame();
  }

  // Off the pedals and back to the level selection, from a result screen or mid-run, as
  // a player leaves a level.
  void Leave() {
    Engine::Input::QueueKey(Engine::KeyCode::D, false);
    Engine::Input::QueueKey(Engine::KeyCode::A, false);
    Frame();
    if (!GameCode::LevelController::Instance()) return;
    GameCore::GameUIManager* ui = GameCore::Game::UIManager();
    ui->ClosePanel<GameCode::UIPanel_GameSucceeded>();
    ui->ClosePanel<GameCode::UIPanel_GameFail>();
    ui->ClosePanel<GameCode::UIPanel_EnelessSettle>();
    GameCore::Game::ExitLevle();
    for (int i = 0; i < 600 && GameCode::LevelController::Instance(); ++i) Frame();
    ASSERT_FALSE(GameCode::LevelController::Instance()) << "the level never went";
    for (int i = 0; i < 30; ++i) Frame();
  }
  static void CloseMenus() {
    GameCore::GameUIManager* ui = GameCore::Game::UIManager();
    ui->ClosePanel<GameCode::UIPanel_Main>();
    ui->ClosePanel<GameCode::UPanel_SelectLv>();
  }

  // The bot plays `pick` from the level selection (the first from the game's start), to
  // its result or for kSeconds; the run as recorded.
  Replay Record(const Pick& pick) {
    TrackRun::Options options;
    if (pick.level) options.level = pick.level;
    if (pick.endless) options.endless = pick.endless;
    options.bot = true;
    if (!launched_) {
      SkipFirstRun();
      TrackRun::StartChosenLevel(options);
      Launch();
      launched_ = true;
    } else {
      Leave();
      CloseMenus();
      if (pick.endless)
        GameCore::Game::StartEndLessLevel(pick.endless - 1);
      else
        GameCore::Game::StartLevel(pick.level - 1);
    }
    TrackRun run;
    std::string error;
    EXPECT_TRUE(run.Begin(options, &error)) << error;
    for (int i = 0; i < 60 * (kSeconds + 20) && !run.LevelOver(); ++i) {
      Frame(&run);
      const std::optional<Replay> soFar = recorder_.SoFar();
      if (soFar && static_cast<int>(soFar->hashes.size()) >= kSeconds) return *soFar;
    }
    EXPECT_TRUE(run.LevelOver()) << pick.name << ": " << run.Outcome().dump();
    return recorder_.LastRun().value_or(Replay{});
  }

  // The run played again as a film from the level selection; how each second went.
  ReplayCheck Film(const Replay& run) {
    Leave();
    ReplayPlayer film(run);
    film.Begin();
    CloseMenus();
    film.StartLevel();
    for (int i = 0; i < 60 * (kSeconds + 30) && !film.Over() && film.check().hashes().size() < run.hashes.size(); ++i)
      Frame(nullptr, &film);
    ReplayCheck check = film.check();
    check.Finish();
    film.End();
    return check;
  }

  ReplayRecorder recorder_;
  AdRunner ads_;
  int frame_ = 0;
  bool launched_ = false;
};

TEST_F(RunsInOneGameTest, AFilmPlayedAfterOtherLevelsIsTheRunItFilmed) {
  recorder_.keep = false;
  // Each film comes after other levels than its recording did: a boss level after a
  // portal's slow motion, a long generated level after another, an endless road after
  // the first run of it.
  const Pick boss{"Level_10", 10}, portal{"Level_08", 8}, long20{"Level_20", 20}, last{"Level_70", 70},
      endless{"Endless_01", 0, 1};
  struct Step {
    Pick pick;
    bool film;
  };
  const std::vector<Step> steps = {{boss, false},  {portal, false}, {boss, true},    {long20, false},
                                   {last, false},  {long20, true},  {endless, false}, {endless, true}};
  std::vector<std::pair<std::string, Replay>> recorded;
  for (const Step& step : steps) {
    if (!step.film) {
      recorded.emplace_back(step.pick.name, Record(step.pick));
      ASSERT_GT(recorded.back().second.hashes.size(), 5u) << step.pick.name << " recorded no run";
      continue;
    }
    const Replay* run = nullptr;
    for (const auto& [name, kept] : recorded)
      if (name == step.pick.name) run = &kept;
    ASSERT_TRUE(run);
    const ReplayCheck check = Film(*run);
    EXPECT_TRUE(check.Matched()) << step.pick.name << " played again differs from its first run at second "
                                 << check.FirstMismatch().value_or(0) << " of " << run->hashes.size();
    EXPECT_EQ(check.hashes().size(), run->hashes.size()) << step.pick.name;
  }
}

}  // namespace
