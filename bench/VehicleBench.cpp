// Figures of the driving car on the test track. How each is taken:
// - game_frame_vs_raw_box2d: a whole bot run, from the first frame with the car on the
//   track to the frame it rests at the wall, drawn into the null renderer as
//   tumbleroad-run draws. The bot's run is recorded once, untimed: a step tape (what the
//   game handed Box2D each step), the pedals it pressed and the game's state hash at the
//   window's end. Then, TUMBLE_BENCH_REPEATS times (default 5), a fresh game plays those
//   pedals from the tape, as a player's fingers would press them (the bot's thinking, its
//   ground probes and its choice of pedal, is on neither side), and times the window's
//   frames, and a fresh raw Box2D copy replays the step tape, in turns; the figure is the
//   median of the game/raw ratios. A game run that does not end with the recorded run's
//   state hash gives no sample (the step tape would not be its twin); the replay must stay
//   within kMaxDrift of the game.
// - ..._undrawn: the same without drawing.
// - ..._jumps: the old window (frames 241-840), once, one side after the other, the raw
//   copy stepping on its own, the bot at the wheel.
// - ..._at_rest: with the car asleep at the wall, 600 game frames against 600 raw steps
//   of a copy of the sleeping world, in turns, the median of the ratios. The game plays
//   the recorded bot run's pedals from a tape there and through the rest frames; each
//   600 frames must end with the recorded run's state hash or give no sample.
// - long_track_cost_ratio: the whole run on a track ten times longer against the normal
//   one, game frame against game frame, in turns, the median; both play the recorded
//   pedals, the normal track's runs checked against the recorded state hash and the long
//   track's against its first run.
// - raw_box2d_replay_drift_m: how far (metres) the raw replay got from the game's bodies.
// - game_frame_allocations_at_rest: heap allocations per frame with the car asleep.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <optional>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include <box2d/box2d.h>
#include <unistd.h>

#include "app/GameApp.h"
#include "app/TrackRun.h"
#include "bench/Bench.h"
#include "bench/BotRun.h"
#include "bench/RawBox2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "game/Game.h"
#include "game/GameTestAccess.h"
#include "vehicle/PlayerManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bench::AtRest;
using Bench::CopiedWorld;
using Bench::CopyWorld;
using Bench::Median;
using Bench::Repeats;
using Bench::StepTape;

// The test track with the bot at the wheel, in a scratch data folder, drawn into the
// null renderer as tumbleroad-run draws it.
class TrackBotRun {
 public:
  static constexpr float kCopySpacing = 250;
  // Pedals from the bot, or played from `tape`; `record` is where End writes the pedals
  // pressed.
  explicit TrackBotRun(bool draw = true, std::optional<std::string> tape = std::nullopt,
                       std::optional<std::string> record = std::nullopt)
      : data_(std::filesystem::temp_directory_path() / ("tumbleroad-bench-" + std::to_string(::getpid()) + "-track")) {
    std::filesystem::remove_all(data_);
    GameLaunch launch;
    launch.executable = "bench";
    launch.dataDir = data_.string();
    launch.scene = "TestTrack";
    // As tumbleroad-run saves: on the writer's thread, not inside a measured frame.
    launch.saveInBackground = true;
    std::string error;
    ok_ = GameApp::Start(launch, &error);
    TrackRun::Options options;
    options.bot = !tape;
    options.tape = std::move(tape);
    options.record = std::move(record);
    options.car = 0;
    ok_ = ok_ && run_.Begin(options, &error);
    if (draw) Engine::Runtime::Get().SetRenderer(&renderer_);
  }
  ~TrackBotRun() {
    Engine::Runtime::Get().SetRenderer(nullptr);
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
    std::filesystem::remove_all(data_);
  }
  bool ok() const { return ok_; }
  bool HasCar() const { return run_.HasCar() && GameCore::Game::PlayerManager() && GameCore::Game::PlayerManager()->CurPlayerCar(); }
  // Makes the track ten times longer: nine more copies of its ground and scenery, each
  // further on than the last (the car stops at the wall of the first).
  void StretchTrack() {
    std::vector<Engine::GameObject*> scenery;
    for (auto& o : Engine::Runtime::Get().objects()) {
      Engine::GameObject* go = o.get();
      if (!go->IsAlive() || !go->IsLive() || go->transform()->parent()) continue;
      const std::string& n = go->name();
      for (const char* prefix : {"Ground_", "Cloud_", "Sign_", "Tree_", "Hill_", "Wall", "EndMarker"})
        if (n.starts_with(prefix)) scenery.push_back(go);
    }
    for (int copy = 1; copy < 10; ++copy)
      for (Engine::GameObject* go : scenery) {
        Engine::GameObject* made = Engine::Instantiate(*go);
        Engine::Vector3 p = go->transform()->position();
        made->transform()->SetPosition({p.x + kCopySpacing * static_cast<float>(copy), p.y, p.z});
      }
  }
  void Frame() { Bench::PlayFrame(run_, renderer_, ++frame_); }
  // Writes the recorded pedals, when asked to record.
  bool End() {
    std::string error;
    return run_.End(&error);
  }
  int frame() const { return frame_; }
  static std::uint64_t Hash() { return Engine::Runtime::Get().StateHash(); }

 private:
  std::filesystem::path data_;
  Engine::NullRenderer renderer_;
  TrackRun run_;
  bool ok_ = false;
  int frame_ = 0;
};

// The bot stops after the end marker and the car rolls on to the wall, where it sleeps
// (about three minutes of game time).
constexpr int kMaxRunFrames = 60 * 360;
constexpr int kRestFrames = 600;

// The window of a whole bot run: from the first frame with the car on the track to the
// frame the car comes to rest, and the game's state hash at that frame (every object
// where it was).
struct RunWindow {
  int first = 0;
  int last = 0;
  std::uint64_t hash = 0;
};

// Where a recorded run's pedals are kept; the file goes however the figure ends.
class PedalFile {
 public:
  PedalFile()
      : path_(std::filesystem::temp_directory_path() /
              ("tumbleroad-bench-" + std::to_string(::getpid()) + "-track-pedals.json")) {}
  ~PedalFile() { std::filesystem::remove(path_); }
  PedalFile(const PedalFile&) = delete;
  PedalFile& operator=(const PedalFile&) = delete;
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Runs the bot until the car rests; the tape records the steps of the window and
// `pedals` the pedals the bot pressed.
std::optional<RunWindow> RecordRun(StepTape& tape, bool draw, const std::string& pedals) {
  TrackBotRun run(draw, std::nullopt, pedals);
  if (!run.ok()) return std::nullopt;
  Engine::PhysicsWorld* physics = nullptr;
  RunWindow window;
  for (int frame = 1; frame <= kMaxRunFrames; ++frame) {
    if (!physics && run.HasCar()) {
      physics = Engine::PhysicsWorld::Find();
      if (!physics) return std::nullopt;
      physics->SetStepObserver(&tape);
      window.first = frame;
    }
    run.Frame();
    if (physics && AtRest(*physics->world())) {
      window.last = frame;
      break;
    }
  }
  if (physics) physics->SetStepObserver(nullptr);
  // A tape cut short would time the raw world over fewer steps than the game's frames.
  if (!physics || window.last == 0 || tape.steps() == 0 || !tape.complete() || !run.End()) return std::nullopt;
  window.hash = TrackBotRun::Hash();
  return window;
}

// How far the raw copy may end up from the game's bodies and still count as the same
// run (a car's length; the replay of the test track stays within centimetres).
constexpr float kMaxDrift = 0.5f;

// The timed frames, kept out of line so a profiler can collect them alone:
//   valgrind --tool=callgrind --toggle-collect='*PlayWindow(*' tumbleroad-bench game_frame_vs_raw_box2d
//   (PlayUndrawnWindow without drawing; RestFrames and RawRestSteps for the car asleep at
//   the wall).
[[gnu::noipa]] void PlayWindow(TrackBotRun& run, const RunWindow& window) {
  for (int frame = window.first; frame <= window.last; ++frame) run.Frame();
}
[[gnu::noipa]] void PlayUndrawnWindow(TrackBotRun& run, const RunWindow& window) {
  for (int frame = window.first; frame <= window.last; ++frame) run.Frame();
}
[[gnu::noipa]] void RestFrames(TrackBotRun& run) {
  for (int f = 0; f < kRestFrames; ++f) run.Frame();
}
[[gnu::noipa]] void RawRestSteps(b2World& world) {
  const float dt = Engine::Time::fixedDeltaTime();
  for (int f = 0; f < kRestFrames; ++f)
    world.Step(dt, Engine::PhysicsWorld::kVelocityIterations, Engine::PhysicsWorld::kPositionIterations);
}

// Seconds of the window's frames in a fresh run playing the recorded `pedals`, and in
// `hash` the state hash it ended with. `stretch`: the long track.
double TimeRun(const RunWindow& window, bool draw, const std::string& pedals, std::uint64_t& hash,
               bool stretch = false) {
  TrackBotRun run(draw, pedals);
  if (!run.ok()) return -1;
  if (stretch) run.StretchTrack();
  for (int frame = 1; frame < window.first; ++frame) run.Frame();
  auto start = Clock::now();
  if (draw)
    PlayWindow(run, window);
  else
    PlayUndrawnWindow(run, window);
  const double spent = std::chrono::duration<double>(Clock::now() - start).count();
  hash = TrackBotRun::Hash();
  return spent;
}

// A timed run that went another way than the recorded one did other work: no sample.
bool SameRun(std::uint64_t hash, std::uint64_t recorded) {
  if (hash == recorded) return true;
  std::fprintf(stderr, "a timed run did not end with the recorded run's state hash; its sample is left out\n");
  return false;
}

// A whole bot run of the test track against a raw Box2D world stepped through the same
// inputs, game and raw taking turns; the median of the runs' ratios. A raw world that
// went another way than the game's (it would do other work) gives no figure.
double GameRunOverRawBox2D(bool draw) {
  PedalFile pedals;
  StepTape tape;
  auto window = RecordRun(tape, draw, pedals.path());
  if (!window) return -1;
  std::vector<double> ratios;
  for (int i = 0; i < Repeats(); ++i) {
    std::uint64_t hash = 0;
    const double game = TimeRun(*window, draw, pedals.path(), hash);
    float drift = 0;
    const double raw = tape.Replay(&drift);
    if (drift > kMaxDrift) {
      std::fprintf(stderr, "the raw Box2D replay ended %g m from the game's bodies\n", static_cast<double>(drift));
      return -1;
    }
    if (game > 0 && raw > 0 && SameRun(hash, window->hash)) ratios.push_back(game / raw);
  }
  return Median(ratios);
}

// The furthest (metres) any body of the raw replay got from the game's over the whole
// run: how closely the raw side of the figures above drives the same course.
double ReplayDrift() {
  PedalFile pedals;
  StepTape tape;
  if (!RecordRun(tape, false, pedals.path())) return -1;
  float drift = 0;
  tape.Replay(&drift);
  return drift;
}

// Drives the run until the car sleeps at the wall; null if it never does.
Engine::PhysicsWorld* DriveToRest(TrackBotRun& run) {
  if (!run.ok()) return nullptr;
  Engine::PhysicsWorld* physics = nullptr;
  for (int frame = 1; frame <= kMaxRunFrames; ++frame) {
    run.Frame();
    if (!physics && run.HasCar()) physics = Engine::PhysicsWorld::Find();
    if (physics && AtRest(*physics->world())) return physics;
  }
  return nullptr;
}

// With the car asleep at the wall: a game frame against a raw step of the same world.
// The bot drives to rest and on through every turn's frames once, untimed, with its
// pedals and the state hash after each turn recorded; the timed game plays the pedals.
double AtRestOverRawBox2D() {
  PedalFile pedals;
  const int turns = Repeats();
  int restFrame = 0;
  std::vector<std::uint64_t> hashes;
  {
    TrackBotRun recording(true, std::nullopt, pedals.path());
    if (!DriveToRest(recording)) return -1;
    restFrame = recording.frame();
    for (int i = 0; i < turns; ++i) {
      for (int f = 0; f < kRestFrames; ++f) recording.Frame();
      hashes.push_back(TrackBotRun::Hash());
    }
    if (!recording.End()) return -1;
  }
  TrackBotRun run(true, pedals.path());
  if (!run.ok()) return -1;
  while (run.frame() < restFrame) run.Frame();
  Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Find();
  if (!physics || !AtRest(*physics->world())) return -1;
  CopiedWorld raw = CopyWorld(*physics->world());
  std::vector<double> ratios;
  for (int i = 0; i < turns; ++i) {
    auto start = Clock::now();
    RestFrames(run);
    const double game = std::chrono::duration<double>(Clock::now() - start).count();
    const bool same = SameRun(TrackBotRun::Hash(), hashes[static_cast<size_t>(i)]);
    start = Clock::now();
    RawRestSteps(*raw.world);
    const double box2d = std::chrono::duration<double>(Clock::now() - start).count();
    if (game > 0 && box2d > 0 && same) ratios.push_back(game / box2d);
  }
  return Median(ratios);
}

// Heap allocations in a drawn frame with the car asleep at the wall (the mean over
// kRestFrames frames): a steady frame should make none.
double AtRestAllocationsPerFrame() {
  TrackBotRun run(true);
  if (!DriveToRest(run)) return -1;
  const unsigned long long before = Bench::Allocations();
  for (int f = 0; f < kRestFrames; ++f) run.Frame();
  return static_cast<double>(Bench::Allocations() - before) / kRestFrames;
}

// The same whole run on a track ten times longer (the far copies are never reached)
// against the normal track, game frame against game frame, taking turns, both playing
// the recorded pedals.
double LongTrackCostRatio() {
  PedalFile pedals;
  StepTape tape;
  auto window = RecordRun(tape, true, pedals.path());
  if (!window) return -1;
  std::optional<std::uint64_t> longHash;
  std::vector<double> ratios;
  for (int i = 0; i < Repeats(); ++i) {
    std::uint64_t hash = 0;
    const double normal = TimeRun(*window, true, pedals.path(), hash);
    const bool sameNormal = SameRun(hash, window->hash);
    const double longer = TimeRun(*window, true, pedals.path(), hash, true);
    if (!longHash) longHash = hash;
    const bool sameLong = SameRun(hash, *longHash);
    if (normal > 0 && longer > 0 && sameNormal && sameLong) ratios.push_back(longer / normal);
  }
  return Median(ratios);
}

constexpr int kWarmFrames = 240;
constexpr int kMeasuredFrames = 600;

// The jumps only (frames 241-840, where Box2D is at its most expensive), once, one side
// after the other: the figure as it was first taken.
double JumpsOverRawBox2D() {
  TrackBotRun run(true);
  if (!run.ok()) return -1;
  for (int i = 0; i < kWarmFrames; ++i) run.Frame();
  Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Find();
  if (!physics) return -1;
  CopiedWorld raw = CopyWorld(*physics->world());

  auto start = Clock::now();
  for (int i = 0; i < kMeasuredFrames; ++i) run.Frame();
  const double game = std::chrono::duration<double>(Clock::now() - start).count();

  const float dt = Engine::Time::fixedDeltaTime();
  start = Clock::now();
  for (int i = 0; i < kMeasuredFrames; ++i)
    raw.world->Step(dt, Engine::PhysicsWorld::kVelocityIterations, Engine::PhysicsWorld::kPositionIterations);
  const double box2d = std::chrono::duration<double>(Clock::now() - start).count();
  return box2d > 0 ? game / box2d : -1;
}

// Simulated seconds per wall-clock second of a headless bot run over the whole track.
double HeadlessRealtimeFactor() {
  const int kFrames = std::getenv("TUMBLE_BENCH_FRAMES") ? std::atoi(std::getenv("TUMBLE_BENCH_FRAMES")) : 1800;
  TrackBotRun run;
  if (!run.ok()) return -1;
  auto start = Clock::now();
  for (int i = 0; i < kFrames; ++i) run.Frame();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  return wall > 0 ? (kFrames / 60.0) / wall : -1;
}

Bench::Register gameFrame(20, "game_frame_vs_raw_box2d", [] { return GameRunOverRawBox2D(true); });
// The same without drawing: what the simulation alone costs over Box2D.
Bench::Register gameFrameUndrawn(22, "game_frame_vs_raw_box2d_undrawn", [] { return GameRunOverRawBox2D(false); });
Bench::Register realtime(21, "headless_realtime_factor", HeadlessRealtimeFactor);
Bench::Register gameFrameJumps(23, "game_frame_vs_raw_box2d_jumps", JumpsOverRawBox2D);
Bench::Register gameFrameAtRest(24, "game_frame_vs_raw_box2d_at_rest", AtRestOverRawBox2D);
Bench::Register longTrack(25, "long_track_cost_ratio", LongTrackCostRatio);
Bench::Register replayDrift(26, "raw_box2d_replay_drift_m", ReplayDrift);
Bench::Register restAllocations(27, "game_frame_allocations_at_rest", AtRestAllocationsPerFrame);

}  // namespace
