// How long a player waits from launch to a menu that takes input.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/GameApp.h"
#include "bench/Bench.h"
#include "engine/core/Runtime.h"
#include "game/Game.h"
#include "screens/UIPanel_Main.h"
#include "ui/GameUIManager.h"

namespace {

// boot_to_interactive_ms: a first launch of the real game from its boot scene, with the
// asset folder's ad settings (protection time included), until the game is up and the main
// menu is the open panel. Each frame counts as what a 60 fps player waits for it: 1/60 s,
// or its own cost when it took longer; start-up work before the first frame counts as it
// took. Returning players are measured (the first run starts the tutorial level instead).
double BootToInteractiveMs() {
  using Clock = std::chrono::steady_clock;
  auto data = std::filesystem::temp_directory_path() / ("tumbleroad-bench-" + std::to_string(::getpid()) + "-boot");
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  { std::ofstream(data / "user.dat") << R"({"IsShowMainGuid": false})"; }
  GameLaunch launch;
  launch.executable = "bench";
  launch.dataDir = data.string();
  std::string error;
  auto start = Clock::now();
  if (!GameApp::Start(launch, &error)) return -1;
  double waited = std::chrono::duration<double>(Clock::now() - start).count();
  const double frame = 1.0 / 60.0;
  bool ready = false;
  for (int i = 0; i < 60 * 30 && !ready; ++i) {
    auto before = Clock::now();
    Engine::Tick(static_cast<float>(frame));
    waited += std::max(frame, std::chrono::duration<double>(Clock::now() - before).count());
    GameCore::GameUIManager* ui = GameCore::Game::IsReady() ? GameCore::Game::UIManager() : nullptr;
    ready = ui && ui->IsActionPanel<GameCode::UIPanel_Main>();
  }
  GameApp::Stop();
  std::filesystem::remove_all(data);
  return ready ? waited * 1000.0 : -1;
}

Bench::Register bootToInteractive(40, "boot_to_interactive_ms", BootToInteractiveMs);

}  // namespace
