// Tumble Road in a window (or headless with --headless).
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>

#include "app/GameApp.h"
#include "app/Program.h"
#include "app/Replay.h"
#include "app/ReplayWindow.h"
#include "app/StartupErrorScreen.h"
#include "app/TrackRun.h"
#include "engine/platform/Host.h"

// Turns the command line into host options and an optional level or replay, starts the game, runs
// it in a window or headless, and maps the ending to an exit code. The order matters: the level
// choice is queued before the game starts, while its number can be checked only once the tables
// are loaded.
int main(int argc, char** argv) {
  Program program("tumbleroad", "Plays Tumble Road. Pedals: D or Right to accelerate, A or Left to brake.",
                  {
                      {"--windowed", 2, "W H    window size in pixels (default 1280 720)"},
                      {"--fullscreen", 0, "       start in full screen (F11 toggles)"},
                      {"--screenshot", 1, "FILE   save the last frame as a PNG (with --frames)"},
                      {"--frames", 1, "N      run N frames, then exit"},
                      {"--headless", 0, "       no window: fixed 1/60 s frames"},
                      {"--endless", 1, "N      start on endless map N (1 is the first)"},
                      {"--replay", 1, "FILE   play a kept run (from the data folder's replays/) as a film"},
                  });
  if (auto code = program.Parse(argc, argv)) return *code;
  const CommandLine& cli = program.cli();
  std::string& error = program.error;
  auto usage = [&](const std::string& why) { return program.Usage(why); };
  Engine::HostOptions options;
  if (!cli.Int("--frames", 1, 100000000, options.frames, &error)) return usage(error);
  // Both calls read the same option, the first its width and the second its height.
  if (!cli.Int("--windowed", 64, 16384, options.width, &error, 0) ||
      !cli.Int("--windowed", 64, 16384, options.height, &error, 1))
    return usage(error);
  options.fullscreen = cli.Has("--fullscreen");
  if (auto shot = cli.Value("--screenshot")) {
    if (!cli.Has("--frames")) return usage("--screenshot needs --frames N");
    options.screenshot = *shot;
  }
  const bool headless = cli.Has("--headless");
  // Without a window nobody can close the game, so a headless run needs a frame count to end.
  if (headless && !cli.Has("--frames") && options.screenshot.empty()) return usage("--headless needs --frames N");

  TrackRun::Options chosen;
  int endless = 0;
  // This upper limit is only a rough one; CheckLevel later compares the number with the real count
  // of maps.
  if (!cli.Int("--endless", 1, 1000000, endless, &error)) return usage(error);
  if (cli.Has("--endless")) {
    if (cli.Has("--scene")) return usage("--scene cannot be given with --endless: the game's flow picks the scene");
    chosen.endless = endless;
  }
  std::optional<Replay> film;
  if (auto file = cli.Value("--replay")) {
    if (cli.Has("--endless") || cli.Has("--scene")) return usage("--replay picks its own level; leave out --endless and --scene");
    // Loaded before the game starts, so an unreadable file ends the program early with code 2.
    film = Replay::Load(*file, &error);
    if (!film) {
      std::fprintf(stderr, "tumbleroad: %s\n", error.c_str());
      return 2;
    }
  }
  TrackRun::StartChosenLevel(chosen);

  if (auto code = program.StartGame(argv[0])) return *code;
  if (!TrackRun::CheckLevel(chosen, &error)) {
    // The game is already running here, so it is stopped and the queued choice removed before the
    // usage text is shown.
    GameApp::Stop();
    TrackRun::ClearChosenLevel();
    return usage(error);
  }
  // The window steps the game as the headless runner does, so a run kept here re-runs the
  // same anywhere.
  options.fixedFrameSeconds = 1.0f / 60.0f;
  int code = 0;
  {
    // Runs are kept, and the result screens' Replay button plays them back.
    ReplayWindow replays;
    if (film) replays.PlayRun(std::move(*film));
    // The hook below runs after a frame, so the first frame needs its preparation here. From then
    // on each call closes one frame and prepares the next.
    replays.BeforeFrame();
    // The hook holds replays by reference, so replays has to outlive the host's run. The enclosing
    // block ends its life before GameApp::Stop is called.
    options.afterFrame = [&replays](int) {
      replays.AfterFrame();
      replays.BeforeFrame();
      return true;
    };
    code = headless ? Engine::Host::RunHeadless(options) : Engine::Host::RunWindow(options);
  }
  // A start-up failure is looked for once the host has returned, and its code 3 replaces the
  // host's own. A headless run gets the text on stderr alone, as it has no window to show.
  if (auto failure = GameApp::StartupError()) {
    std::fprintf(stderr, "tumbleroad: start-up failed: %s\n", failure->c_str());
    if (!headless) StartupErrorScreen::Show(*failure, options);
    GameApp::Stop();
    return 3;
  }
  GameApp::Stop();
  return code;
}
