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

#include "app/Replay.h"
#include "bench/Bench.h"
#include "bench/BotRun.h"
#include "bench/RawBox2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "vehicle/CarPoseRecorder.h"
#include "vehicle/GhostCar.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLevel = 5;
constexpr int kMaxFrames = 60 * 120;

// One bot run of the level in a copy of `from` (or an empty folder); `ghosts` sets the
// setting first, when given (a write to the key-value store).
Bench::BotRun::Setup Where(const fs::path& from, const fs::path& data, std::optional<bool> ghosts = std::nullopt) {
  Bench::BotRun::Setup setup;
  setup.level = kLevel;
  setup.data = data;
  setup.from = from;
  setup.ghosts = ghosts;
  return setup;
}

// Plays to the result screen and keeps the run in the data folder, poses and all.
bool PlayAndKeep(Bench::BotRun& run) {
  while (!run.Over() && run.frame() < kMaxFrames) run.Frame();
  auto kept = Replay::FromRun(run.track().Played(), run.track().Outcome(), {});
  if (!run.Over() || !kept) return false;
  kept->poses = GameCode::CarPoseRecorder::CurrentTrack();
  std::string error;
  return kept->poses && ReplayStore(run.data()).Keep(*kept, &error);
}

// The median seconds of a frame from the first of play to the finish line (a median,
// so that a frame the shared machine took elsewhere does not count); negative when the
// run does not get there, or a ghost drove when none should have (or the other way).
double TimePlay(Bench::BotRun& run, bool ghostExpected) {
  while (!Bench::BotRun::Playing() && run.frame() < kMaxFrames) run.Frame();
  std::vector<double> frames;
  while (!Bench::BotRun::Finished() && run.frame() < kMaxFrames) {
    const auto start = Clock::now();
    run.Frame();
    frames.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  if (!Bench::BotRun::Finished() || GameCode::GhostCar::DroveThisRun() != ghostExpected) return -1;
  return Bench::Median(frames);
}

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
    Bench::BotRun first(Where(seed, data, true));
    if (!first.ok() || !PlayAndKeep(first)) return -1;
  }
  // Two starting folders, the same but for the setting, so that no measured run writes it.
  const fs::path on = root / "on", off = root / "off";
  fs::rename(data, on);
  { Bench::BotRun turnOff(Where(on, off, false)); }
  fs::remove_all(off / ReplayStore::kFolder);
  fs::copy(on / ReplayStore::kFolder, off / ReplayStore::kFolder, fs::copy_options::recursive);
  std::vector<double> ratios;
  // A ratio this near 1 drowns in a shared machine's noise: twice the usual pairs.
  const int pairs = 2 * Bench::Repeats() - 1;
  for (int i = 0; i < pairs; ++i) {
    double with = 0, without = 0;
    // Which of the pair goes first alternates, so neither gains from a warmer cache.
    for (bool ghosts : {i % 2 == 0, i % 2 != 0}) {
      Bench::BotRun run(Where(ghosts ? on : off, data));
      (ghosts ? with : without) = run.ok() ? TimePlay(run, ghosts) : -1;
    }
    if (with <= 0 || without <= 0) return -1;
    ratios.push_back(with / without);
  }
  fs::remove_all(root);
  return Bench::Median(ratios);
}

Bench::Register ghostFrame(45, "ghost_frame_cost_ratio", GhostFrameCostRatio);

}  // namespace
