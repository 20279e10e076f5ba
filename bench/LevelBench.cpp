// Figures of a level played through the game's flow: Level_05 with the bot at the wheel,
// the battle HUD and the level camera, drawn into the null renderer; and the busiest level
// of the first chapter, Level_10, with its mascots, props and the boss all in play.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/Bench.h"
#include "bench/BotRun.h"
#include "bench/LevelTape.h"
#include "bench/RawBox2D.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "level/LevelController.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLevel = 5;
constexpr int kBusiestLevel = 10;
constexpr int kMaxFrames = 60 * 120;

// One run of the level from the boot scene, in a scratch data folder (a first run): the
// bot drives, or the pedals it played on a tape are played again.
class LevelRun : public Bench::BotRun {
 public:
  explicit LevelRun(int level = kLevel, std::optional<std::string> tape = std::nullopt,
                    std::optional<std::string> record = std::nullopt)
      : BotRun(Where(level, std::move(tape), std::move(record))) {}

 private:
  static Setup Where(int level, std::optional<std::string> tape, std::optional<std::string> record) {
    Setup setup;
    setup.level = level;
    setup.data = std::filesystem::temp_directory_path() / ("tumbleroad-bench-" + std::to_string(::getpid()) + "-level");
    setup.removeData = true;
    setup.tape = std::move(tape);
    setup.record = std::move(record);
    return setup;
  }
};

struct Window {
  int first = 0;     // the first frame of play
  int last = 0;      // the frame the finish line was crossed
  std::uint64_t hash = 0;  // the game's state hash at that frame: every object where it was
};

// The frames of play, up to the finish line, with every physics step on the tape and
// the bot's pedals written to `pedals`.
std::optional<Window> Record(Bench::LevelTape& tape, int level, const std::string& pedals) {
  LevelRun run(level, std::nullopt, pedals);
  if (!run.ok()) return std::nullopt;
  Engine::PhysicsWorld* physics = nullptr;
  Window window;
  for (int frame = 1; frame <= kMaxFrames && !run.Over(); ++frame) {
    if (!physics && LevelRun::Playing()) {
      physics = Engine::PhysicsWorld::Find();
      if (!physics) return std::nullopt;
      physics->SetStepObserver(&tape);
      window.first = frame;
    }
    run.Frame();
    GameCode::LevelController* level = GameCode::LevelController::Instance();
    if (physics && level && level->IsSucceeding()) {
      window.last = frame;
      break;
    }
  }
  if (physics) physics->SetStepObserver(nullptr);
  std::string error;
  if (window.last == 0 || tape.steps() == 0 || !run.End(&error)) return std::nullopt;
  window.hash = Engine::Runtime::Get().StateHash();
  return window;
}

// The frames of the window on their own, for a profiler to pick out:
//   valgrind --tool=callgrind --toggle-collect='*PlayWindow*' tumbleroad-bench level_full
[[gnu::noinline]] void PlayWindow(LevelRun& run, const Window& window) {
  for (int frame = window.first; frame <= window.last; ++frame) run.Frame();
}

double TimeWindow(const Window& window, int level, const std::string& pedals) {
  LevelRun run(level, pedals);
  if (!run.ok()) return -1;
  for (int frame = 1; frame < window.first; ++frame) run.Frame();
  auto start = Clock::now();
  PlayWindow(run, window);
  const double spent = std::chrono::duration<double>(Clock::now() - start).count();
  // The same run as the recorded one, object for object, or no sample: the tape of
  // Box2D steps would not be its twin.
  return Engine::Runtime::Get().StateHash() == window.hash ? spent : -1;
}

// A level's frames of play against a raw Box2D world replaying what the game handed
// Box2D each step. One recorded run (a first run from the boot scene, the bot at the
// wheel) gives the window, from the first frame of play to the frame the finish line is
// crossed, and the tape of its steps, with every body, fixture and joint made or lost on
// the way. Then, in turns, the game plays the same run again (the same inputs give the
// same frames) and is timed over the window, and a fresh raw Box2D world steps through
// the tape; the figure is the median of the runs' ratios, game over raw. The game's side
// is everything a frame does in that window: scripts, physics, the HUD, the camera,
// drawing into the null renderer; guide steps and the finish's slow motion included, as
// a first-time player plays them. The timed runs play the recorded run's pedals from a
// tape, as a player's fingers would press them, so the bot's own thinking (its ground
// probes, its choice of pedal) is on neither side; each must end with the recorded
// run's state hash, every object where it was. The raw side (LevelTape.h) is made before its clock
// starts and steps the same bodies along the game's paths; under callgrind its
// b2World::Step costs within 2 % of the game's own.
double FrameOverRawBox2D(int level) {
  const std::filesystem::path pedals =
      std::filesystem::temp_directory_path() / ("tumbleroad-bench-" + std::to_string(::getpid()) + "-pedals.json");
  // The pedals' file goes however the figure ends.
  struct Remove {
    std::filesystem::path file;
    ~Remove() { std::filesystem::remove(file); }
  } remove{pedals};
  Bench::LevelTape tape;
  auto window = Record(tape, level, pedals.string());
  if (!window) return -1;
  tape.Prepare();
  std::vector<double> ratios;
  for (int i = 0; i < Bench::Repeats(); ++i) {
    const double game = TimeWindow(*window, level, pedals.string());
    const double raw = tape.Replay();
    if (game > 0 && raw > 0) ratios.push_back(game / raw);
  }
  return Bench::Median(ratios);
}

double LevelFrameOverRawBox2D() { return FrameOverRawBox2D(kLevel); }
double BusiestLevelFrameOverRawBox2D() { return FrameOverRawBox2D(kBusiestLevel); }

// Simulated seconds per wall-clock second of the whole run: boot, the game scene, the
// level's load, play to the finish and the success slow motion to the result screen.
double LevelHeadlessRealtimeFactor() {
  std::vector<double> factors;
  for (int i = 0; i < Bench::Repeats(); ++i) {
    LevelRun run;
    if (!run.ok()) return -1;
    auto start = Clock::now();
    while (!run.Over() && run.frame() < kMaxFrames) run.Frame();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (!run.Over() || wall <= 0) return -1;
    factors.push_back((run.frame() / 60.0) / wall);
  }
  return Bench::Median(factors);
}

// Heap allocations (the program's counted operator new) per frame of play: from the
// first frame of play to the finish line of a first run, the HUD, the camera and every
// behaviour included.
double AllocationsPerFrameOfPlay(int level) {
  LevelRun run(level);
  if (!run.ok()) return -1;
  while (!LevelRun::Playing() && !run.Over() && run.frame() < kMaxFrames) run.Frame();
  const unsigned long long before = Bench::Allocations();
  const int first = run.frame();
  while (!LevelRun::Finished() && !run.Over() && run.frame() < kMaxFrames) run.Frame();
  const int frames = run.frame() - first;
  if (!LevelRun::Finished() || frames <= 0) return -1;
  return static_cast<double>(Bench::Allocations() - before) / frames;
}

Bench::Register levelFrame(40, "level_frame_vs_raw_box2d", LevelFrameOverRawBox2D);
Bench::Register levelRealtime(41, "level_headless_realtime_factor", LevelHeadlessRealtimeFactor);
Bench::Register levelFull(42, "level_full_frame_vs_raw_box2d", BusiestLevelFrameOverRawBox2D);
Bench::Register levelAllocations(46, "level_frame_allocations", [] { return AllocationsPerFrameOfPlay(kLevel); });
Bench::Register levelFullAllocations(47, "level_full_frame_allocations", [] { return AllocationsPerFrameOfPlay(kBusiestLevel); });

}  // namespace
