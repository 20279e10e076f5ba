// The frame in which an obstacle shatters, against the ordinary frames around it: a
// crate on Level_02's road is broken by a heavy body thrown at it, drawn through the
// software renderer so the fragments' art is rasterised as in the game.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/GameApp.h"
#include "bench/Bench.h"
#include "bench/RawBox2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SdlRenderer.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/GameTestAccess.h"
#include "game/Init.h"
#include "level/LevelController.h"
#include "level/ObstacleProp.h"
#include "vehicle/PlayerCarController.h"

namespace {

using Clock = std::chrono::steady_clock;

double FrameSeconds() {
  const auto start = Clock::now();
  Engine::Tick(1.0f / 60.0f);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One level session: ordinary frames with a crate in view, then the frame it breaks in.
double OneShatter(Engine::Renderer& renderer) {
  const auto data = std::filesystem::temp_directory_path() / ("tumbleroad-bench-" + std::to_string(::getpid()) + "-shatter");
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  std::ofstream(data / "user.dat") << R"({"IsShowMainGuid": false})";
  GameCode::Init::SetEnterOverride([] { GameCore::Game::StartLevel(1); });
  GameLaunch launch;
  launch.executable = "bench";
  launch.dataDir = data.string();
  std::string error;
  double ratio = -1;
  if (GameApp::Start(launch, &error)) {
    Engine::Runtime::Get().SetRenderer(&renderer);
    auto level = [] { return GameCode::LevelController::Instance(); };
    for (int i = 0; i < 900 && !(level() && level()->PlayerCar() && GameCore::Game::GameManager() &&
                                 GameCore::Game::GameManager()->GameState == GameCode::E_GameState::GameState_Battle);
         ++i)
      Engine::Tick(1.0f / 60.0f);
    GameCode::PlayerCarController* car = level() ? level()->PlayerCar() : nullptr;
    Engine::GameObject* prefab = Engine::Resources::Load<Engine::GameObject>("Prefabs/Props/Crate");
    if (car && prefab) {
      // On the road ahead of the waiting car; it settles during the ordinary frames.
      const Engine::Vector3 at = car->transform()->position() + Engine::Vector3{4, 0.1f, 0};
      Engine::GameObject* crate = Engine::Instantiate(*prefab, at, Engine::Quaternion::identity());
      auto* obstacle = crate->GetComponent<GameCode::ObstacleProp>();
      std::vector<double> ordinary;
      for (int i = 0; i < 60; ++i) ordinary.push_back(FrameSeconds());
      // The hammer: heavy and fast, in contact with the crate's left face next step.
      Engine::GameObject* hammer = Engine::GameObject::Create("Hammer");
      hammer->transform()->SetPosition(crate->transform()->position() - Engine::Vector3{1.2f, 0, 0});
      auto* body = hammer->AddComponent<Engine::Rigidbody2D>();
      hammer->AddComponent<Engine::BoxCollider2D>()->SetSize({0.6f, 0.6f});
      body->SetGravityScale(0);
      body->SetMass(20);
      body->SetVelocity({12, 0});
      double spike = 0;
      for (int i = 0; i < 30 && !obstacle->IsDead(); ++i) spike = FrameSeconds();
      // The frames that follow draw the new pieces for the first time.
      for (int i = 0; i < 3; ++i) spike = std::max(spike, FrameSeconds());
      const double normal = Bench::Median(ordinary);
      if (obstacle->IsDead() && normal > 0) ratio = spike / normal;
    }
    Engine::Runtime::Get().SetRenderer(nullptr);
  }
  GameApp::Stop();
  GameCore::GameTestAccess::Clear();
  GameCode::Init::SetEnterOverride({});
  std::filesystem::remove_all(data);
  return ratio;
}

// The median over fresh sessions; the first one also cuts the crate's outline.
double ShatterFrameSpikeRatio() {
  std::string error;
  auto renderer = Engine::SdlRenderer::Offscreen(1280, 720, &error);
  if (!renderer) return -1;
  std::vector<double> ratios;
  for (int i = 0; i < Bench::Repeats(); ++i)
    if (const double r = OneShatter(*renderer); r > 0) ratios.push_back(r);
  return ratios.empty() ? -1 : Bench::Median(ratios);
}

Bench::Register shatterSpike(44, "shatter_frame_spike_ratio", ShatterFrameSpikeRatio);

}  // namespace
