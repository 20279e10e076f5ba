// Figures of the save file: what one save costs, how often headless play writes it, and
// what asking for one costs the frame it is asked in.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include <unistd.h>

#include "app/GameApp.h"
#include "app/TrackRun.h"
#include "bench/Bench.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/NullRenderer.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SaveWriter.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/GameTestAccess.h"
#include "game/Profile.h"
#include "level/LevelController.h"

namespace {

std::filesystem::path ScratchData(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("tumbleroad-bench-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  return dir;
}

bool StartGame(const std::filesystem::path& data, bool saveInBackground = false, std::string scene = "") {
  GameLaunch launch;
  launch.scene = std::move(scene);
  launch.executable = "bench";
  launch.dataDir = data.string();
  launch.saveInBackground = saveInBackground;
  std::string error;
  return GameApp::Start(launch, &error);
}

// One immediate save of the profile (serialise, write a temporary file, flush, rename).
double ProfileSaveMicroseconds() {
  auto data = ScratchData("save");
  if (!StartGame(data)) return -1;
  for (int i = 0; i < 30; ++i) Engine::Tick(1.0f / 60.0f);
  GameCode::Profile* profile = GameCore::Game::Profile();
  double seconds = profile ? Bench::SecondsPerCall([profile] { profile->SaveData(); }) : -1;
  GameApp::Stop();
  std::filesystem::remove_all(data);
  return seconds * 1e6;
}

// Writes of "user.dat" during 60 s of play; a write per frame would be 3600. The real
// clock is made to follow the game's, as it does for a player (a headless minute takes a
// fraction of a real second and would write once).
double SaveWritesPerMinute() {
  auto data = ScratchData("writes");
  auto realClock = GameCode::Profile::wallClock;
  GameCode::Profile::wallClock = [] { return Engine::Time::unscaledTimeAsDouble(); };
  if (!StartGame(data)) return -1;
  for (int i = 0; i < 120; ++i) Engine::Tick(1.0f / 60.0f);
  const auto before = Engine::AtomicFile::WriteCount("user.dat");
  for (int i = 0; i < 60 * 60; ++i) Engine::Tick(1.0f / 60.0f);
  const auto writes = Engine::AtomicFile::WriteCount("user.dat") - before;
  GameCode::Profile::wallClock = realClock;
  GameApp::Stop();
  std::filesystem::remove_all(data);
  return static_cast<double>(writes);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

// The frame in which a save of "user.dat" is asked for against an ordinary frame of the
// test track with the car standing, as the game's executables save (`background`: on
// the writer's thread). Frames of each kind take turns; the median of each. The standing
// car's frame is a few microseconds, so this ratio shows mostly what the request itself
// costs; it was the first meaning of save_hitch_frame_ratio, kept as ..._at_rest.
double SaveHitchAtRestRatio(bool background) {
  using Clock = std::chrono::steady_clock;
  auto data = ScratchData(background ? "hitch" : "hitch-inline");
  if (!StartGame(data, background, "TestTrack")) return -1;
  for (int i = 0; i < 120; ++i) Engine::Tick(1.0f / 60.0f);
  GameCode::Profile* profile = GameCore::Game::Profile();
  if (!profile) return -1;
  std::vector<double> plain, saving, request;
  Engine::SaveWriter& writer = Engine::SaveWriter::Get();
  for (int i = 0; i < 200; ++i) {
    // Frames go on while the writer works, as they do in play (waiting would idle the
    // main thread and chill its caches); then a few more before the ordinary frame.
    const auto written = writer.finished();
    for (int spin = 0; spin < 100000 && background && writer.finished() == written; ++spin) Engine::Tick(1.0f / 60.0f);
    for (int settle = 0; settle < 5; ++settle) Engine::Tick(1.0f / 60.0f);
    auto start = Clock::now();
    Engine::Tick(1.0f / 60.0f);
    plain.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    start = Clock::now();
    profile->SaveData();
    request.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    Engine::Tick(1.0f / 60.0f);
    saving.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  GameApp::Stop();
  std::filesystem::remove_all(data);
  if (std::getenv("TUMBLE_BENCH_VERBOSE"))
    std::fprintf(stderr, "at rest: frame %.2f us, with a save %.2f us, the request alone %.2f us\n", Median(plain) * 1e6,
                 Median(saving) * 1e6, Median(request) * 1e6);
  return Median(saving) / Median(plain);
}

// The frame in which a save of "user.dat" is asked for against an ordinary frame of a
// level being played: the game saves once a second while a level is played (the online
// time), so that is the frame the hitch would show in. Level_05 with the bot at the wheel
// and the battle HUD, into the null renderer, saving on the writer's thread as the
// executables do; the writer writes while the frames go on. Every tenth frame of play
// asks for a save and the frame just before it is the ordinary one, so both kinds come
// from the same stretches of the track. Three runs of the level; the median of each kind.
double SaveHitchFrameRatio() {
  using Clock = std::chrono::steady_clock;
  std::vector<double> plain, saving, request;
  const auto data = ScratchData("hitch-level");
  for (int run = 0; run < 3; ++run) {
    std::filesystem::remove_all(data);
    TrackRun::Options options;
    options.bot = true;
    options.level = 5;
    TrackRun::StartChosenLevel(options);
    GameLaunch launch;
    launch.executable = "bench";
    launch.dataDir = data.string();
    launch.saveInBackground = true;
    std::string error;
    TrackRun track;
    Engine::NullRenderer renderer;
    const bool ok = GameApp::Start(launch, &error) && TrackRun::CheckLevel(options, &error) && track.Begin(options, &error);
    if (ok) Engine::Runtime::Get().SetRenderer(&renderer);
    for (int frame = 1; ok && frame <= 60 * 120 && !track.LevelOver(); ++frame) {
      GameCode::LevelController* level = GameCode::LevelController::Instance();
      const ::GameManager* manager = GameCore::Game::GameManager();
      GameCode::Profile* profile = GameCore::Game::Profile();
      const bool playing = profile && level && level->PlayerCar() && manager &&
                           manager->GameState == GameCode::E_GameState::GameState_Battle;
      const int kind = playing ? frame % 10 : -1;  // 8: ordinary, 9: with a save
      track.BeforeFrame(frame);
      renderer.Clear(Engine::Color(0, 0, 0, 1));
      const auto start = Clock::now();
      if (kind == 9) {
        profile->SaveData();
        request.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      }
      Engine::Tick(1.0f / 60.0f);
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      if (kind == 8) plain.push_back(seconds);
      if (kind == 9) saving.push_back(seconds);
      track.AfterFrame(frame);
    }
    Engine::Runtime::Get().SetRenderer(nullptr);
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
    TrackRun::ClearChosenLevel();
  }
  std::filesystem::remove_all(data);
  if (plain.empty() || saving.empty()) return -1;
  if (std::getenv("TUMBLE_BENCH_VERBOSE"))
    std::fprintf(stderr, "playing: frame %.2f us, with a save %.2f us, the request alone %.2f us (%zu pairs)\n",
                 Median(plain) * 1e6, Median(saving) * 1e6, Median(request) * 1e6, plain.size());
  return Median(saving) / Median(plain);
}

Bench::Register profileSave(10, "profile_save_us", ProfileSaveMicroseconds);
Bench::Register saveWrites(11, "save_writes_per_minute", SaveWritesPerMinute);
Bench::Register saveHitch(12, "save_hitch_frame_ratio", SaveHitchFrameRatio);
// The test track with the car standing, saving on the writer's thread (the figure's first
// meaning), and the same with the save written before the frame goes on, as it was.
Bench::Register saveHitchInline(13, "save_hitch_frame_ratio_inline", [] { return SaveHitchAtRestRatio(false); });
Bench::Register saveHitchAtRest(14, "save_hitch_frame_ratio_at_rest", [] { return SaveHitchAtRestRatio(true); });

}  // namespace
