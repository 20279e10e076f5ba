#pragma once
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/CommandLine.h"

struct GameLaunch {
  std::string executable;              // argv[0], to find the assets installed beside it
  std::optional<std::string> dataDir;  // --data-dir
  std::optional<std::string> assetsDir;
  std::string scene;                   // empty: the boot scene
  bool saveInBackground = false;       // saves on the save writer's thread (the executables)
  bool verbose = false;                // --verbose: every log line on stderr too
  bool debug = false;                  // --debug: a development run (debug keys and panel, test switches)
};

// What both executables do around the frame loop: the data folder, the key-value
// store, the asset folder, the project settings and the first scene.
class GameApp {
 public:
  // The flags both executables take to find their data and assets and pick a scene.
  static std::vector<CommandLine::Flag> LaunchFlags();
  static GameLaunch LaunchFrom(const CommandLine& cli, const char* executable);

  // False with a message when the game cannot start (an unknown scene, no data folder).
  static bool Start(const GameLaunch& launch, std::string* error);
  static void Stop();
  // The reason start-up stopped (a broken design table), once the game has reported one.
  static std::optional<std::string> StartupError();
  // One line for tools: frames, the active scene, live objects and the state hash.
  static nlohmann::json Summary(int frames);
};
