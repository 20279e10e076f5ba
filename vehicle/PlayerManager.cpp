/*
 * Spawns the player's car and remembers it as the current one. Awake builds the car tables and
 * Start takes the selected id from the profile. Both CreatePlayerCar overloads end in Spawn, which
 * sets the wheel friction from the tables, then instantiates the prefab. Replays come first in the
 * overload without an index: a film supplies the car, the part levels and the super start flag.
 */
#include "vehicle/PlayerManager.h"

#include "config/PlayerCarDataManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "framework/Message.h"
#include "framework/ResManager.h"
#include "game/Game.h"
#include "game/Profile.h"
#include "game/ReplayMode.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarHarmController.h"

namespace GameCode {

REGISTER_COMPONENT(PlayerManager, "GameCode.PlayerManager");

namespace {

template <class T>
T* LoadResource(const std::string& path) {
  // Without an existing ResManager the load goes straight to the engine's resources.
  if (GameCore::ResManager* res = GameCore::ResManager::Existing()) return res->SyncLoadAsset<T>(path);
  return Engine::Resources::Load<T>(path);
}

}  // namespace

PlayerManager::PlayerManager() = default;
PlayerManager::~PlayerManager() = default;

void PlayerManager::Awake() {
  // When the constructor throws, _allCarDataManager stays null, so a later spawn tries to build
  // the tables again.
  try {
    _allCarDataManager = std::make_unique<PlayerCarDataManager>();
  } catch (const std::exception& e) {
    _tablesError = e.what();
    throw;
  }
}

void PlayerManager::Start() {
  if (Profile* profile = GameCore::Game::Profile()) _curSelectPlayerCarID = profile->CurSelectPlayerCarID();
}

PlayerCarController* PlayerManager::CurPlayerCar() const { return _curPlayerCar.get(); }

GameCode::PlayerCarHarmController* PlayerManager::PlayerCarHarmController() const {
  PlayerCarController* car = _curPlayerCar.get();
  return car ? car->HarmController() : nullptr;
}

// The zero is a fixed part of the name, not padding: id 3 gives PlayerCar_03 and id 12 gives
// PlayerCar_012.
std::string PlayerManager::GetCurCarName() const { return "PlayerCar_0" + std::to_string(_curSelectPlayerCarID); }

void PlayerManager::SetCurSelectPlayerCarID(int id) {
  _curSelectPlayerCarID = id;
  if (Profile* profile = GameCore::Game::Profile()) profile->SetCurSelectPlayerCarID(id);
}

PlayerCarController* PlayerManager::CreatePlayerCar(Engine::Vector3 position, Engine::Quaternion rotation) {
  // A replay drives the recorded car with its recorded part levels, not the player's choice.
  if (const ReplayMode::Film* film = ReplayMode::Current()) {
    if (!_allCarDataManager) _allCarDataManager = std::make_unique<PlayerCarDataManager>();
    // Levels must be held before Spawn, which reads the tables. They are released by the next call
    // here that runs without a film.
    if (film->parts) _allCarDataManager->HoldLevels(film->car, *film->parts);
    _isSupperStart = film->superStart;
    return Spawn(film->car, film->car, film->car, position, rotation);
  }
  if (_allCarDataManager) _allCarDataManager->ReleaseLevels();
  return Spawn(_curSelectPlayerCarID, _curSelectPlayerCarID, _curSelectPlayerCarID, position, rotation);
}

PlayerCarController* PlayerManager::CreatePlayerCar(int index, Engine::Vector3 position, Engine::Quaternion rotation) {
  // With car 2 selected and index 5, this spawns PlayerCar_05 with the friction of car 5, written
  // to the material CarWheel_02.
  return Spawn(index, _curSelectPlayerCarID, index, position, rotation);
}

PlayerCarController* PlayerManager::Spawn(int templateID, int materialID, int frictionID, Engine::Vector3 position,
                                          Engine::Quaternion rotation) {
  if (!_allCarDataManager) _allCarDataManager = std::make_unique<PlayerCarDataManager>();
  // The wheels share this material, so the friction set here is the new car's grip.
  const std::string materialPath = "PhysicsMaterial/PlayerCar/CarWheel_0" + std::to_string(materialID);
  const float friction = static_cast<float>(_allCarDataManager->Get_NitrogenMaxTroque(frictionID));
  if (auto* material = LoadResource<Engine::PhysicsMaterial2D>(materialPath)) {
    // This changes the loaded material itself, so it has to be set on each spawn. A missing
    // material is only logged and the car is still created.
    material->SetFriction(friction);
  } else {
    GameCore::Message::Error("车轮物理材质" + materialPath + "不存在,请检查");
  }

  const std::string name = "PlayerCar_0" + std::to_string(templateID);
  Engine::GameObject* prefab = LoadResource<Engine::GameObject>("Prefabs/PlayerCar/" + name);
  if (!prefab) {
    GameCore::Message::Error("车辆预制体Prefabs/PlayerCar/" + name + "不存在,请检查");
    // _curPlayerCar is not touched on this path, so CurPlayerCar() keeps its earlier value.
    return nullptr;
  }
  Engine::GameObject* car = Engine::Instantiate(*prefab, position, rotation);
  car->SetName(name);
  _curPlayerCar = car->GetComponent<PlayerCarController>();
  return _curPlayerCar.get();
}

}  // namespace GameCode
