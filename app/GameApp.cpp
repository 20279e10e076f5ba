/*
 * Brings the game up before the frame loop and takes it down afterwards. Start goes in order of
 * need: the data folder, then the log and the key-value store inside it, then the asset root and
 * the settings read from it, and the first scene last. The state lives in engine and game globals
 * rather than in GameApp, so a process that starts the game again has to call Stop in between.
 */
#include "app/GameApp.h"

#include <cinttypes>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "engine/core/Debug.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveWriter.h"
#include "game/Game.h"
#include "game/Profile.h"
#include "vehicle/CarPoseRecorder.h"
#include "vehicle/GhostCar.h"

namespace {

// Needs the asset root to be set. A missing settings file is only a warning, and start-up goes on.
void ApplyProjectSettings() {
  const nlohmann::json* settings = Engine::Resources::LoadJson("ProjectSettings");
  if (!settings) {
    Engine::Debug::LogWarning("ProjectSettings is missing; only the built-in layers exist");
    return;
  }
  // "layers" maps a name to its index; entries whose index is not an integer are skipped.
  if (settings->contains("layers"))
    for (auto& [name, index] : settings->at("layers").items())
      if (index.is_number_integer()) Engine::LayerMask::SetLayerName(index.get<int>(), name);
  Engine::Physics2D::LoadSettings(*settings);
}

}  // namespace

std::vector<CommandLine::Flag> GameApp::LaunchFlags() {
  return {
      {"--data-dir", 1, "DIR    where the save file and the key-value store live"},
      {"--assets", 1, "DIR    the asset folder (default: beside the executable, else the source tree's)"},
      {"--scene", 1, "NAME   start in this scene instead of the boot scene"},
      {"--verbose", 0, "       every log line on stderr (else warnings and errors; all go to tumbleroad.log)"},
      {"--debug", 0, "       a development run: debug keys, F12 shows the ad debug panel, test switches count"},
  };
}

GameLaunch GameApp::LaunchFrom(const CommandLine& cli, const char* executable) {
  GameLaunch launch;
  launch.executable = executable;
  // Stays empty without the flag, which leaves the choice of folder to DataFolder::Resolve.
  launch.dataDir = cli.Value("--data-dir");
  launch.assetsDir = cli.Value("--assets");
  launch.scene = cli.Value("--scene").value_or("");
  // GameLaunch has this off by default; a launch from the command line turns it on.
  launch.saveInBackground = true;
  launch.verbose = cli.Has("--verbose");
  launch.debug = cli.Has("--debug");
  return launch;
}

bool GameApp::Start(const GameLaunch& launch, std::string* error) {
  Engine::Application::ClearQuit();
  // Only switched on here: without the flag, the value already set stands.
  if (launch.debug) Engine::Application::SetDebugBuild(true);
  std::string folderError;
  std::filesystem::path data = Engine::DataFolder::Resolve(launch.dataDir, &folderError);
  // The text is the failure signal, not the returned path. No log file is open yet, so the reason
  // goes out through `error`.
  if (!folderError.empty()) {
    *error = "no usable data folder: " + folderError;
    return false;
  }
  Engine::DataFolder::Set(data);
  // Saves cut short by a kill leave temporary files; a start removes them even when it
  // ends before the profile loads.
  Engine::AtomicFile::RemoveStaleTemporaries(data, GameCode::Profile::kSaveName);
  GameCode::Profile::writeInBackground = launch.saveInBackground;
  Engine::Debug::SetStderrLevel(launch.verbose ? Engine::Debug::StderrLevel::Everything
                                               : Engine::Debug::StderrLevel::Warnings);
  Engine::Debug::OpenLogFile(data / "tumbleroad.log");
  Engine::PlayerPrefs::Open(data, launch.saveInBackground);

  std::filesystem::path assets =
      launch.assetsDir ? std::filesystem::path(*launch.assetsDir) : Engine::Resources::DefaultRoot(launch.executable);
  std::error_code ec;
  // With an error code, is_directory returns false instead of throwing, so a path that can't be
  // examined ends in the same message as a missing one.
  if (!std::filesystem::is_directory(assets, ec)) {
    *error = "no asset folder at " + assets.string();
    return false;
  }
  // Has to come before the settings, which are looked up under this root.
  Engine::Resources::SetRoot(assets);
  ApplyProjectSettings();
  // Anything that escapes a callback before the game is up stops start-up: a broken
  // design table must reach the player, not leave a half-started game running.
  Engine::Runtime::Get().SetExceptionHandler([](const std::exception& e) {
    // A failure caught here does not by itself make Start return false; callers learn of it
    // through StartupError.
    if (!GameCore::Game::IsReady()) GameCore::Game::FailStartup(e.what());
  });

  // Every level run records its car's poses, for the run keeping, and a level with a kept
  // best run shows its ghost.
  GameCode::CarPoseRecorder::Get();
  // These are static settings that outlive a run, so each start puts them back.
  GameCode::GhostCar::SetSuppressed(false);
  GameCode::GhostCar::ForgetRun();
  ReplayStore replays(data);
  replays.RemoveStaleTemporaries();
  replays.ServeGhosts();

  // An empty name means build index 0. The scene is loaded last so that its code finds the
  // folders, settings and exception handler in place.
  bool loaded = launch.scene.empty() ? Engine::SceneManager::LoadScene(0) : Engine::SceneManager::LoadScene(launch.scene);
  if (!loaded) {
    *error = launch.scene.empty() ? "the boot scene (build index 0) could not be loaded"
                                  : "no scene named \"" + launch.scene + "\" in the build list";
    return false;
  }
  return true;
}

void GameApp::Stop() {
  // The runtime goes first, while the key-value store, the save writer and the log are still there
  // for anything that objects do as they are torn down. The log closes last, so messages from the
  // earlier steps can still reach it.
  Engine::Runtime::Reset();
  GameCore::Game::ResetForNewRun();
  Engine::PlayerPrefs::Close();
  // Quitting waits for the last save.
  Engine::SaveWriter::Get().Drain();
  GameCode::Profile::writeInBackground = false;
  Engine::Debug::CloseLogFile();
}

std::optional<std::string> GameApp::StartupError() { return GameCore::Game::StartupError(); }

nlohmann::json GameApp::Summary(int frames) {
  Engine::Runtime& rt = Engine::Runtime::Get();
  // There may be no active scene; the name is then empty.
  Engine::Scene* active = Engine::SceneManager::GetActiveScene();
  // Sixteen hex digits and the terminator. Zero padding keeps the width fixed: 255 becomes
  // "00000000000000ff". As text the hash also survives JSON readers that hold numbers as doubles,
  // which are exact only up to 2^53.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016" PRIx64, rt.StateHash());
  return {{"frames", frames},
          {"scene", active ? active->name() : ""},
          {"objects", rt.liveObjectCount()},
          {"hash", hash}};
}
