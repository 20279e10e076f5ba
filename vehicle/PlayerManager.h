#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace GameCode {

class PlayerCarController;
class PlayerCarDataManager;
class PlayerCarHarmController;

// Owns the car tables and creates the player's car for the running level.
class PlayerManager : public Engine::Behaviour {
 public:
  PlayerManager();
  ~PlayerManager() override;

  PlayerCarController* CurPlayerCar() const;
  PlayerCarDataManager* AllCarDataManager() const { return _allCarDataManager.get(); }
  // The damage controller of the current car, or null.
  GameCode::PlayerCarHarmController* PlayerCarHarmController() const;
  std::string GetCurCarName() const;

  int CurSelectPlayerCarID() const { return _curSelectPlayerCarID; }
  // Also stores the id in the profile.
  void SetCurSelectPlayerCarID(int id);

  bool IsSupperStart() const { return _isSupperStart; }
  void SetIsSupperStart(bool value) { _isSupperStart = value; }

  // Creates the selected car; null (with an error logged) when its template is missing.
  // A car id the tables lack throws the car-data error before anything is created.
  PlayerCarController* CreatePlayerCar(Engine::Vector3 position, Engine::Quaternion rotation);
  // The same for car `index` (the test scene); the wheel material is the selected car's.
  PlayerCarController* CreatePlayerCar(int index, Engine::Vector3 position, Engine::Quaternion rotation);

  // The tables are read when the manager's object is created. A broken table throws
  // there; its message stays here so that start-up can stop on it.
  void Awake() override;
  const std::optional<std::string>& TablesError() const { return _tablesError; }
  void Start() override;

 private:
  PlayerCarController* Spawn(int templateID, int materialID, int frictionID, Engine::Vector3 position,
                             Engine::Quaternion rotation);

  std::unique_ptr<PlayerCarDataManager> _allCarDataManager;
  int _curSelectPlayerCarID = 0;
  Engine::Ref<PlayerCarController> _curPlayerCar;
  bool _isSupperStart = false;
  std::optional<std::string> _tablesError;
};

}  // namespace GameCode
