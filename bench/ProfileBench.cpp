// Figures of the save file: what one save costs, and how often headless play writes it.
#include <filesystem>
#include <unistd.h>

#include "app/GameApp.h"
#include "bench/Bench.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/storage/AtomicFile.h"
#include "game/Game.h"
#include "game/Profile.h"

namespace {

std::filesystem::path ScratchData(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("tumbleroad-bench-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  return dir;
}

bool StartGame(const std::filesystem::path& data) {
  GameLaunch launch;
  launch.executable = "bench";
  launch.dataDir = data.string();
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

Bench::Register profileSave(10, "profile_save_us", ProfileSaveMicroseconds);
Bench::Register saveWrites(11, "save_writes_per_minute", SaveWritesPerMinute);

}  // namespace
