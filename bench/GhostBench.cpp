// The cost of a best run's ghost: Level_05's frames of play with the bot at the wheel,
// the ghost of an earlier bot run of it beside the car, against the same frames with
// ghosts turned off in the settings; drawn into the null renderer, which still builds
// every draw. Each measured run starts from a copy of a data folder (the returning
// player's profile and the kept run; one copy with ghosts turned off), so both see the
// same level; runs with and without
// alternate (which goes first within a pair alternates too), and the figure is the
// median of the pairs' ratios of their median frame times. The frames timed are those
// from the car's first frame of play to the finish line (the ghost drives there the
// whole way, both cars being the same bot's).
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/GameApp.h"
#include "app/Replay.h"
#include "app/TrackRun.h"
#include "bench/Bench.h"
#include "bench/RawBox2D.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/GameTestAccess.h"
#include "level/LevelController.h"
#include "vehicle/CarPoseRecorder.h"
#include "vehicle/GhostCar.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLevel = 5;
constexpr int kMaxFrames = 60 * 120;

// One bot run of the level in a copy of `from` (or an empty folder); keeps its run when asked.
class GhostRun {
 public:
  // `ghosts` sets the setting first, when given (a write to the key-value store).
  GhostRun(const fs::path& from, const fs::path& data, std::optional<bool> ghosts = std::nullopt) : data_(data) {
    fs::remove_all(data_);
    fs::create_directories(data_);
    if (!from.empty()) fs::copy(from, data_, fs::copy_options::recursive);
    options_.bot = true;
    options_.level = kLevel;
    TrackRun::StartChosenLevel(options_);
    GameLaunch launch;
    launch.executable = "bench";
    launch.dataDir = data_.string();
    launch.saveInBackground = true;
    std::string error;
    ok_ = GameApp::Start(launch, &error) && TrackRun::CheckLevel(options_, &error) && run_.Begin(options_, &error);
    if (ghosts) GameCode::GhostCar::SetSettingOn(*ghosts);
    Engine::Runtime::Get().SetRenderer(&renderer_);
  }
  ~GhostRun() {
    Engine::Runtime::Get().SetRenderer(nullptr);
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
    TrackRun::ClearChosenLevel();
  }
  bool ok() const { return ok_; }
  static bool Playing() {
    GameCode::LevelController* level = GameCode::LevelController::Instance();
    const ::GameManager* manager = GameCore::Game::GameManager();
    return level && level->PlayerCar() && manager && manager->GameState == GameCode::E_GameState::GameState_Battle;
  }
  static bool Finished() {
    GameCode::LevelController* level = GameCode::LevelController::Instance();
    return level && level->IsSucceeding();
  }
  void Frame() {
    ++frame_;
    run_.BeforeFrame(frame_);
    renderer_.Clear(Engine::Color(0, 0, 0, 1));
    Engine::Tick(1.0f / 60.0f);
    run_.AfterFrame(frame_);
  }
  // Plays to the result screen and keeps the run in the data folder, poses and all.
  bool PlayAndKeep() {
    while (!run_.LevelOver() && frame_ < kMaxFrames) Frame();
    auto kept = Replay::FromRun(run_.Played(), run_.Outcome(), {});
    if (!run_.LevelOver() || !kept) return false;
    kept->poses = GameCode::CarPoseRecorder::CurrentTrack();
    std::string error;
    return kept->poses && ReplayStore(data_).Keep(*kept, &error);
  }
  // The median seconds of a frame from the first of play to the finish line (a median,
  // so that a frame the shared machine took elsewhere does not count); negative when the
  // run does not get there, or a ghost drove when none should have (or the other way).
  double TimePlay(bool ghostExpected) {
    while (!Playing() && frame_ < kMaxFrames) Frame();
    std::vector<double> frames;
    while (!Finished() && frame_ < kMaxFrames) {
      const auto start = Clock::now();
      Frame();
      frames.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (!Finished() || GameCode::GhostCar::DroveThisRun() != ghostExpected) return -1;
    return Bench::Median(frames);
  }

 private:
  fs::path data_;
  Engine::NullRenderer renderer_;
  TrackRun::Options options_;
  TrackRun run_;
  bool ok_ = false;
  int frame_ = 0;
};

double GhostFrameCostRatio() {
  const fs::path root = fs::temp_directory_path() / ("tumbleroad-bench-" + std::to_string(::getpid()) + "-ghost");
  const fs::path seed = root / "seed", data = root / "run";
  fs::remove_all(root);
  fs::create_directories(seed);
  // A returning player, so no guide step slows either run.
  std::ofstream(seed / "user.dat")
      << R"({"IsShowMainGuid": false, "IsShowHpGuid": false, "IsShowMascotGuid": false, "IsShowAcceleratorGuid": false,)"
         R"( "IsShowBrakeGuid": false, "IsShowUpGradeGuid": false, "IsShowFlipForwardGuid": false,)"
         R"( "IsShowFlipBackGuid": false, "IsShowMainMenuGuid": false})";
  {
    GhostRun first(seed, data, true);
    if (!first.ok() || !first.PlayAndKeep()) return -1;
  }
  // Two starting folders, the same but for the setting, so that no measured run writes it.
  const fs::path on = root / "on", off = root / "off";
  fs::rename(data, on);
  { GhostRun turnOff(on, off, false); }
  fs::remove_all(off / ReplayStore::kFolder);
  fs::copy(on / ReplayStore::kFolder, off / ReplayStore::kFolder, fs::copy_options::recursive);
  std::vector<double> ratios;
  // A ratio this near 1 drowns in a shared machine's noise: twice the usual pairs.
  const int pairs = 2 * Bench::Repeats() - 1;
  for (int i = 0; i < pairs; ++i) {
    double with = 0, without = 0;
    // Which of the pair goes first alternates, so neither gains from a warmer cache.
    for (bool ghosts : {i % 2 == 0, i % 2 != 0}) {
      GhostRun run(ghosts ? on : off, data);
      (ghosts ? with : without) = run.ok() ? run.TimePlay(ghosts) : -1;
    }
    if (with <= 0 || without <= 0) return -1;
    ratios.push_back(with / without);
  }
  fs::remove_all(root);
  return Bench::Median(ratios);
}

Bench::Register ghostFrame(45, "ghost_frame_cost_ratio", GhostFrameCostRatio);

}  // namespace
