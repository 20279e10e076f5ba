#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class Transform;
}

namespace GameCode {

class PlayerCarController;

// The test track's level: brings up the game's root when the track runs on its own,
// spawns the car at the spawn point through PlayerManager, starts the battle, and knows
// when the car has passed the end marker.
class TestTrackController : public Engine::Behaviour {
 public:
  // The car to spawn; -1 for the player's selected car.
  int carID = -1;

  // Whether the car has reached the end marker's x (it stays true once it has).
  bool HasFinished() const { return _finished; }
  float EndX() const;
  PlayerCarController* Car() const { return _car.get(); }
  Engine::Transform* SpawnPoint() const { return _spawnPoint.get(); }

  void Start() override;
  void Update() override;
  void Describe(Engine::Fields& fields) override;

 private:
  Engine::Routine StartRoutine();
  void SpawnCar();

  Engine::Ref<Engine::Transform> _spawnPoint;
  Engine::Ref<Engine::Transform> _endMarker;
  Engine::Ref<PlayerCarController> _car;
  bool _finished = false;
};

}  // namespace GameCode
