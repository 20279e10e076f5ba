#include "vehicle/TestTrackController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/Init.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_COMPONENT(TestTrackController, "GameCode.TestTrackController");

void TestTrackController::Start() { StartCoroutine(StartRoutine()); }

Engine::Routine TestTrackController::StartRoutine() {
  if (!GameCore::Game::PlayerManager()) {
    // Run on its own: the root and its managers start during the next frame, and the
    // game runs at its usual 60 frames a second.
    Init::InitManager();
    Engine::Application::SetTargetFrameRate(60);
    co_await Engine::NextFrame{};
  }
  SpawnCar();
}

void TestTrackController::SpawnCar() {
  PlayerManager* manager = GameCore::Game::PlayerManager();
  if (!manager) {
    GameCore::Message::Error("测试赛道: 没有PlayerManager,无法生成车辆");
    return;
  }
  Engine::Transform* spawn = _spawnPoint ? _spawnPoint.get() : transform();
  const Engine::Vector3 position = spawn->position();
  const Engine::Quaternion rotation = spawn->rotation();
  _car = carID < 0 ? manager->CreatePlayerCar(position, rotation) : manager->CreatePlayerCar(carID, position, rotation);
  // What the level start does once the level is in: the battle begins.
  if (::GameManager* game = GameCore::Game::GameManager()) game->GameState = E_GameState::GameState_Battle;
}

float TestTrackController::EndX() const { return _endMarker ? _endMarker->position().x : 0.0f; }

void TestTrackController::Update() {
  PlayerCarController* car = _car.get();
  if (!_finished && car && _endMarker && car->transform()->position().x >= EndX()) _finished = true;
}

void TestTrackController::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("carID", carID)("_spawnPoint", _spawnPoint)("_endMarker", _endMarker);
}

}  // namespace GameCode
