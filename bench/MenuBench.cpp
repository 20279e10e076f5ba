// Figures of the main menu: a game frame with the menu open and every reward timer
// running (a chest counting down, the online box counting, the timed reward), against
// the same game's frame with the menu closed, with the null renderer.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/GameApp.h"
#include "bench/Bench.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullRenderer.h"
#include "game/Game.h"
#include "rewards/GameRewardManager.h"
#include "screens/UIPanel_Main.h"
#include "ui/GameUIManager.h"

namespace {

struct Figures {
  double menu = 0, empty = 0;
};

double Frame() {
  return Bench::SecondsPerCall([] { Engine::Tick(1.0f / 60.0f); });
}

Figures Measure() {
  Figures f{-1, 1};
  auto data = std::filesystem::temp_directory_path() / ("tumbleroad-bench-" + std::to_string(::getpid()) + "-menu");
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  std::ofstream(data / "user.dat") << R"({"IsShowMainGuid": false})";
  Engine::Debug::SetQuiet(true);
  GameLaunch launch;
  launch.executable = "bench";
  launch.dataDir = data.string();
  launch.scene = "Game";
  std::string error;
  if (GameApp::Start(launch, &error)) {
    Engine::NullRenderer renderer(1280, 720);
    Engine::Runtime::Get().SetRenderer(&renderer);
    for (int i = 0; i < 10; ++i) Engine::Tick(1.0f / 60.0f);
    auto* ui = GameCore::Game::UIManager();
    auto* rewards = GameCode::GameRewardManager::Existing();
    if (ui && rewards && ui->IsActionPanel<GameCode::UIPanel_Main>()) {
      rewards->GetTreasureBox();
      rewards->GetTreasureBox();
      rewards->StartTreasureBoxCountDown();
      ui->GetPanel<GameCode::UIPanel_Main>()->CheckIsNewTreasureBox();
      for (int i = 0; i < 120; ++i) Engine::Tick(1.0f / 60.0f);
      f.menu = Frame();
      ui->ClosePanel<GameCode::UIPanel_Main>();
      for (int i = 0; i < 30; ++i) Engine::Tick(1.0f / 60.0f);
      f.empty = Frame();
    }
    Engine::Runtime::Get().SetRenderer(nullptr);
  }
  GameApp::Stop();
  Engine::Debug::SetQuiet(false);
  std::filesystem::remove_all(data);
  return f;
}

const Figures& MenuFigures() {
  static Figures f = Measure();
  return f;
}

Bench::Register ratio(50, "main_menu_frame_us_vs_empty", [] { return MenuFigures().menu / MenuFigures().empty; });
// The frame time behind the ratio, for reading it.
Bench::Register us(51, "main_menu_frame_us", [] { return MenuFigures().menu * 1e6; });

}  // namespace
