#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/EventCallback.h"
#include "framework/EventData.h"
#include "vehicle/E_GameFailType.h"

namespace Engine {
class Collider2D;
class Component;
class Transform;
}  // namespace Engine

namespace GameCore {
class CommonTriggerEnter2D;
}

namespace GameCode {

class CameraController;
class MascotController;
class PlayerCarController;

// Runs one level scene: spawns the car at the spawn point, counts what the player
// gathers, and ends the run at the finish line (success) or when the car's HP runs out
// (failure), each with a short slow motion before its result screen.
class LevelController : public Engine::Behaviour {
 public:
  // The time scale of both slow-motion endings.
  static constexpr float EndingTimeScale = 0.3f;
  // Real seconds: the longest success slow motion, and the failure's.
  static constexpr float SucceedSlowSeconds = 3;
  static constexpr float FailSlowSeconds = 2;

  // The controller of the level loaded last; it keeps pointing there after its scene
  // has gone.
  static LevelController* Instance() { return _instance.get(); }

  // Filled in by the mascots when they join the game.
  const std::vector<Engine::Ref<MascotController>>& LevelAllMascotController() const {
    return _levelAllMascotController;
  }
  int LevelMascotCount() const { return _levelMascotCount; }
  CameraController* cameraController() const { return _cameraController.get(); }
  // The shatter kit's explosion force; null until the level props bring it.
  Engine::Component* ExplosionForceController() const { return _explosionForceController.get(); }
  PlayerCarController* PlayerCar() const { return _playerCar.get(); }
  // The finish line's transform.
  Engine::Transform* Terminus() const;
  Engine::Transform* PlayerCarInitPos() const { return _playerCarInitPos.get(); }

  int LevelGatherGoldCount() const { return _levelGatherGoldCount; }
  int LevelGatherDiamondCount() const { return _levelGatherDiamondCount; }
  int LevelGatherMascotCount() const { return _levelGatherMascotCount; }

  // Whether the success routine has begun; a later failure is ignored then.
  bool IsSucceeding() const { return _succeeding; }
  // Whether either ending has reached its result screen (or would have, without one).
  bool IsSucceedFinished() const { return _succeedFinished; }
  bool IsFailing() const { return _failing; }
  bool IsFailFinished() const { return _failFinished; }
  E_GameFailType FailType() const { return _failType; }

  // Ends the run as a failure; the car's damage controller calls it when HP runs out.
  void GameFail(E_GameFailType type);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Describe(Engine::Fields& fields) override;

 private:
  void Succeeded(Engine::Collider2D& collider);
  void UpdateGoldNumber(GameCore::IBaseEventData* data);
  void UpdateDiamondNumber(GameCore::IBaseEventData* data);
  void UpdateMascotNumber(GameCore::IBaseEventData* data);
  void SpawnCar();
  Engine::Routine PreviewRoutine();
  void SubscribeTerminus();
  void UnsubscribeTerminus();
  Engine::Routine SucceedRoutine();
  static Engine::Routine FailRoutine(Engine::Ref<LevelController> level, E_GameFailType type);
  GameCore::EventCallback GoldCallback();
  GameCore::EventCallback DiamondCallback();
  GameCore::EventCallback MascotCallback();

  static inline Engine::Ref<LevelController> _instance;

  Engine::Ref<Engine::Transform> _playerCarInitPos;
  Engine::Ref<GameCore::CommonTriggerEnter2D> _terminus;
  int _levelMascotCount = 0;
  std::vector<Engine::Ref<MascotController>> _levelAllMascotController;
  Engine::Ref<CameraController> _cameraController;
  Engine::Ref<Engine::Component> _explosionForceController;
  Engine::Ref<PlayerCarController> _playerCar;
  int _levelGatherGoldCount = 0;
  int _levelGatherDiamondCount = 0;
  int _levelGatherMascotCount = 0;

  bool _terminusSubscribed = false;
  bool _succeeding = false;
  bool _succeedFinished = false;
  bool _failing = false;
  bool _failFinished = false;
  E_GameFailType _failType = E_GameFailType::GameFail_Hp_Zero;
};

}  // namespace GameCode
