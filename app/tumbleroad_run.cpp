// The game without a window: fixed 1/60 s frames as fast as the CPU allows, then one
// JSON line with the outcome. Tests, benchmarks and the level check use it.
#include <algorithm>
#include <cstdio>
#include <string>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/AdRunner.h"
#include "app/GameApp.h"
#include "app/LevelCheck.h"
#include "app/Program.h"
#include "app/Replay.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/TrackRun.h"
#include "engine/core/Debug.h"
#include "engine/platform/Host.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/storage/DataFolder.h"
#include "vehicle/GhostCar.h"

int main(int argc, char** argv) {
  // A headless run is silent: no sound card is looked for unless a driver is asked for
  // (SDL_AUDIODRIVER=disk records the mix).
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  Program program("tumbleroad-run", "Runs Tumble Road headless and prints one JSON line with the outcome.",
                  {
                      {"--frames", 1, "N      frames of 1/60 s to run (default 600; a --replay runs to its end)"},
                      {"--quiet", 0, "       no log lines on stderr"},
                      {"--car", 1, "ID     the car to drive on the test track (default: the selected car)"},
                      {"--tape", 1, "FILE   play the pedals of a tape (JSON, as --record writes it)"},
                      {"--record", 1, "FILE   write the pedals of this run as a tape"},
                      {"--replay", 1, "FILE   re-run a kept replay and check its state hash each second"},
                      {"--bot", 0, "       let the built-in driver hold the pedals"},
                      {"--level", 1, "N      play level N through the game's flow (1 is the first level)"},
                      {"--endless", 1, "N      play endless map N through the game's flow (1 is the first)"},
                      {"--soak", 0, "       with --endless: retry after each result until the frames run out"},
                      {"--show-ad", 1, "KIND   ask for an ad once the ad network is up: interstitial, rewarded or force"},
                      {"--screenshot", 1, "FILE   save the last frame as a PNG"},
                      {"--windowed", 2, "W H    with --screenshot: the picture's size (default 1280 720)"},
                      {"--check-levels", 0, "       play every level with the bot, in parallel runs; prints a line per level"},
                      {"--jobs", 1, "N      with --check-levels: runs at a time (default: the cores)"},
                      {"--levels", 1, "A-B    with --check-levels: only these levels"},
                      {"--cars", 1, "IDS    with --check-levels: the cars a player buys in turn (default 0)"},
                      {"--report", 1, "FILE   with --check-levels: the difficulty report (default docs/levels.md)"},
                  });
  if (auto code = program.Parse(argc, argv)) return *code;
  const CommandLine& cli = program.cli();
  if (cli.Has("--check-levels")) return LevelCheck::Main(cli, argv[0]);
  std::string& error = program.error;
  auto usage = [&](const std::string& why) { return program.Usage(why); };
  int frames = 600;
  if (!cli.Int("--frames", 1, 100000000, frames, &error)) return usage(error);
  int carID = -1;
  if (!cli.Int("--car", 0, 1000000, carID, &error)) return usage(error);
  int width = 1280, height = 720;
  if (!cli.Int("--windowed", 64, 16384, width, &error, 0) || !cli.Int("--windowed", 64, 16384, height, &error, 1))
    return usage(error);
  TrackRun::Options runOptions;
  int level = 0, endless = 0;
  if (!cli.Int("--level", 1, 1000000, level, &error)) return usage(error);
  if (!cli.Int("--endless", 1, 1000000, endless, &error)) return usage(error);
  if (cli.Has("--level")) runOptions.level = level;
  if (cli.Has("--endless")) runOptions.endless = endless;
  // A replay names its own level and pedals.
  std::optional<Replay> replay;
  if (auto file = cli.Value("--replay")) {
    for (const char* other : {"--level", "--endless", "--tape", "--bot", "--soak", "--car"})
      if (cli.Has(other)) return usage(std::string("--replay picks the level and the pedals; leave out ") + other);
    replay = Replay::Load(*file, &error);
    if (!replay) {
      std::fprintf(stderr, "tumbleroad-run: %s\n", error.c_str());
      return 2;
    }
    (replay->mode == "endless" ? runOptions.endless : runOptions.level) = replay->number;
    // Unless told otherwise a film runs to its end: its recorded frames, plus a minute for
    // the boot before the car and the result after it. The run stops at the result anyway.
    if (!cli.Has("--frames"))
      frames = std::max(replay->tape.frameCount(), static_cast<int>(replay->hashes.size()) * Replay::kFramesPerHash) +
               static_cast<int>(replay->holds.size()) + 3600;
  }
  std::optional<ReplayPlayer> film;
  if (replay) film.emplace(*replay);
  if ((runOptions.level || runOptions.endless) && cli.Has("--scene"))
    return usage("--scene cannot be given with --level or --endless: the game's flow picks the scene");
  if (cli.Has("--quiet")) Engine::Debug::SetQuiet(true);

  // A chosen level starts the way a player starts it: boot, game, then the level.
  TrackRun::StartChosenLevel(runOptions);
  if (film) film->Begin();
  auto endFilm = [&] {
    if (film) film->End();
  };
  if (auto code = program.StartGame(argv[0])) {
    endFilm();
    return *code;
  }

  if (!TrackRun::CheckLevel(runOptions, &error)) {
    endFilm();
    GameApp::Stop();
    TrackRun::ClearChosenLevel();
    std::fprintf(stderr, "tumbleroad-run: %s\n", error.c_str());
    return 2;
  }

  // A replay shows no ghost of itself.
  if (replay) GameCode::GhostCar::SetSuppressed(true);
  TrackRun run;
  if (cli.Has("--car")) runOptions.car = carID;
  // A replay's pedals come from its film, from its car's first frame.
  runOptions.tape = cli.Value("--tape");
  runOptions.record = cli.Value("--record");
  runOptions.bot = cli.Has("--bot");
  runOptions.soak = cli.Has("--soak");
  if (!run.Begin(runOptions, &error)) {
    endFilm();
    GameApp::Stop();
    return usage(error);
  }

  Engine::HostOptions options;
  options.frames = frames;
  if (auto shot = cli.Value("--screenshot")) options.screenshot = *shot;
  options.width = width;
  options.height = height;
  // Full-screen ads are closed as a player would, so bot runs and tapes still finish.
  AdRunner ads;
  if (auto kind = cli.Value("--show-ad")) {
    if (!AdRunner::KnownRequest(*kind)) {
      endFilm();
      GameApp::Stop();
      return usage("--show-ad takes interstitial, rewarded or force");
    }
    ads.Request(*kind);
  }
  ads.BeforeFrame();
  int ran = 0;
  // Resident memory once the run has warmed up (ten seconds in), to hold the end against.
  constexpr int kWarmFrames = 600;
  long rssStartKb = 0;
  // Every finished run is kept to be played again; a soak's many runs and a film are not.
  ReplayRecorder recorder;
  recorder.keep = !runOptions.soak;
  run.BeforeFrame(1);
  if (film) film->BeforeFrame();
  options.afterFrame = [&](int frame) {
    ran = frame;
    if (frame == kWarmFrames || rssStartKb == 0) rssStartKb = Engine::ResidentKilobytes();
    run.AfterFrame(frame);
    recorder.AfterFrame();
    if (film) film->AfterFrame();
    // A level stops at its result screen; a soak plays on.
    if (run.LevelOver() && !run.Retry()) return false;
    run.BeforeFrame(frame + 1);
    if (film) film->BeforeFrame();
    ads.BeforeFrame();
    return true;
  };
  int code = Engine::Host::RunHeadless(options);
  if (auto failure = GameApp::StartupError()) {
    std::fprintf(stderr, "tumbleroad-run: start-up failed: %s\n", failure->c_str());
    endFilm();
    GameApp::Stop();
    return 3;
  }
  nlohmann::json line = GameApp::Summary(ran);
  // A scene with the player's car also reports how the car did.
  if (run.HasCar()) line.update(run.Outcome());
  if (film) {
    // A film cut short by the frames is checked as far as it went.
    const ReplayCheck& check = film->check();
    line["replayMatched"] = check.Matched();
    line["replaySeconds"] = check.hashes().size();
    line["replayRecordedSeconds"] = replay->hashes.size();
    line["replayFirstMismatch"] = check.FirstMismatch() ? nlohmann::json(*check.FirstMismatch()) : nlohmann::json();
    // Another car or other upgrades than the recording had would explain a mismatch.
    line["replaySameCar"] = film->SameCar(line);
    film->End();
  } else if (run.LevelOver() && !runOptions.soak) {
    const auto& file = recorder.LastFile();
    if (!file && recorder.LastRun())
      std::fprintf(stderr, "tumbleroad-run: the run was not kept as a replay: %s\n", recorder.LastError().c_str());
    line["replayFile"] = file ? nlohmann::json(file->string()) : nlohmann::json();
  }
  // Whether the best kept run of the level drove beside the car as its ghost.
  line["ghost"] = GameCode::GhostCar::DroveThisRun();
  line["ads"] = ads.shown();
  line["rss_kb"] = Engine::ResidentKilobytes();
  line["rss_kb_start"] = rssStartKb;
  std::printf("%s\n", line.dump().c_str());
  std::fflush(stdout);
  if (!run.End(&error)) {
    std::fprintf(stderr, "tumbleroad-run: %s\n", error.c_str());
    if (code == 0) code = 1;
  }
  GameApp::Stop();
  TrackRun::ClearChosenLevel();
  return code;
}
