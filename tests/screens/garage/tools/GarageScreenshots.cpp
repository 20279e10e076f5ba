// Opens the garage from the menu offscreen, as a returning player with 900 gold, and
// saves what the player sees: the car in use, a car for sale, an upgrade the gold covers
// and one it does not.
//   garage_screenshots OUT_PREFIX [WIDTH HEIGHT]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include <SDL.h>

#include "app/GameApp.h"
#include "engine/core/Runtime.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "screens/SelectCarUpgradePanel.h"
#include "screens/UIPanel_Main.h"
#include "screens/UIPanel_SelectCar.h"
#include "screens/UIPanel_SetCarInfo.h"
#include "ui/GameUIManager.h"

namespace {

Engine::SdlRenderer* g_renderer = nullptr;

void Frames(int n) {
  for (int i = 0; i < n; ++i) {
    g_renderer->Clear(Engine::Color(0, 0, 0, 1));
    Engine::Runtime::Get().Tick(1.0f / 60.0f);
  }
}

bool Until(const std::function<bool()>& done, int frames) {
  for (int i = 0; i < frames && !done(); ++i) Frames(1);
  return done();
}

bool Press(Engine::Button* button, const char* what) {
  if (!button) {
    std::fprintf(stderr, "no %s button\n", what);
    return false;
  }
  button->Press();
  Frames(60);
  return true;
}

bool Save(const std::string& file) {
  std::string error;
  if (g_renderer->SaveScreenshot(file, &error)) return true;
  std::fprintf(stderr, "could not save %s: %s\n", file.c_str(), error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string prefix = argc > 1 ? argv[1] : "garage";
  const int width = argc > 3 ? std::atoi(argv[2]) : 1280;
  const int height = argc > 3 ? std::atoi(argv[3]) : 720;
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("garage_screenshots_" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  std::ofstream(data / "user.dat") << R"({"IsShowMainGuid": false, "IsShowUpGradeGuid": false, "GoldCount": 900, "DiamondCount": 12})";
  std::string error;
  GameLaunch launch;
  launch.executable = argv[0];
  launch.dataDir = data.string();
  if (!GameApp::Start(launch, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // A window, as the game draws: the offscreen software path mangles large triangles.
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Window* window = SDL_CreateWindow("garage", 0, 0, width, height, SDL_WINDOW_HIDDEN);
  auto renderer = window ? Engine::SdlRenderer::ForWindow(window, false, &error)
                         : Engine::SdlRenderer::Offscreen(width, height, &error);
  if (!renderer) {
    std::fprintf(stderr, "no offscreen renderer: %s\n", error.c_str());
    return 1;
  }
  g_renderer = renderer.get();
  Engine::Runtime::Get().SetRenderer(renderer.get());
  auto ui = [] { return GameCore::Game::UIManager(); };
  if (!Until([&] { return ui() && ui()->IsActionPanel<GameCode::UIPanel_Main>(); }, 900)) {
    std::fprintf(stderr, "the menu did not open\n");
    return 1;
  }
  Frames(30);
  bool ok = Press(ui()->GetPanel<GameCode::UIPanel_Main>()->Btn_Car(), "garage");
  auto* garage = ui()->GetPanel<GameCode::UIPanel_SelectCar>();
  if (!garage) {
    std::fprintf(stderr, "the garage did not open\n");
    return 1;
  }
  ok = Save(prefix + "-garage.png") && ok;
  ok = Press(garage->Btn_Next(), "next") && ok;
  ok = Save(prefix + "-locked.png") && ok;
  ok = Press(garage->Btn_Rev(), "previous") && ok;
  ok = Press(garage->PartButton(GameCode::UpgradeType::Engine), "engine") && ok;
  ok = Save(prefix + "-upgrade.png") && ok;
  ok = Press(garage->UpgradePanel()->Btn_Buy.get(), "upgrade") && ok;
  ok = Press(garage->UpgradePanel()->Btn_Close.get(), "close") && ok;
  // 700 gold is left: three suspension levels (170, 230 and 300) spend it all, and the
  // turbine's 150 is then out of reach.
  ok = Press(garage->PartButton(GameCode::UpgradeType::Hang), "suspension") && ok;
  for (int i = 0; i < 3; ++i) ok = Press(garage->UpgradePanel()->Btn_Buy.get(), "upgrade") && ok;
  ok = Press(garage->UpgradePanel()->Btn_Close.get(), "close") && ok;
  ok = Press(garage->PartButton(GameCode::UpgradeType::Turbine), "turbine") && ok;
  ok = Save(prefix + "-short.png") && ok;
  // The tuning panel the game keeps from development.
  if (!ui()->OpenPanel<GameCode::UIPanel_SetCarInfo>()) ok = false;
  Frames(30);
  ok = Save(prefix + "-setcarinfo.png") && ok;
  GameApp::Stop();
  std::filesystem::remove_all(data);
  return ok ? 0 : 1;
}
