#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/EventData.h"
#include "vehicle/CarState.h"
#include "vehicle/EnhancedState.h"

namespace GameCode {

class PlayerCarController;

// Classifies every frame how the car touches the world, from five contact flags that
// the template's relays set, the pedal-turn flags of the car controller, the tilt and
// the speed.
class PlayerCarStateController : public Engine::Behaviour {
 public:
  // After the car controller, so a pedal held in the air keeps the car in Overturn.
  static constexpr int kExecutionOrder = 10;
  int ExecutionOrder() const override { return kExecutionOrder; }

  CarState State() const { return _state; }
  GameCode::EnhancedState EnhancedState() const { return _enhancedState; }
  float EnhancedDuration() const { return _enhancedDuration; }

  // Contact inputs, bound to the relays of the wheels and the three body zones.
  void ForwardWheelIsGround(bool isGround) { _fWheelIsGround = isGround; }
  void BackWheelIsGround(bool isGround) { _bWheelIsGround = isGround; }
  void CarHeadIsCollider(bool isCollider) { _HeadisCollider = isCollider; }
  void CarTopIsCollider(bool isCollider) { _TopisCollider = isCollider; }
  void CarTailIsCollider(bool isCollider) { _TailisCollider = isCollider; }

  bool FrontWheelIsGround() const { return _fWheelIsGround; }
  bool BackWheelIsGround() const { return _bWheelIsGround; }
  bool HeadIsCollider() const { return _HeadisCollider; }
  bool TopIsCollider() const { return _TopisCollider; }
  bool TailIsCollider() const { return _TailisCollider; }

  bool IsDefaultStat() const;
  bool IsSingleWheelByFrontState() const;
  bool IsSingleWheelByBackState() const;
  bool IsFloatAirState() const;
  bool IsOverturnState() const;
  bool IsUnusualState() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetState(CarState state);
  void EnterEnhancedState(GameCore::IBaseEventData* data);
  bool ZoneTouches() const { return _HeadisCollider || _TopisCollider || _TailisCollider; }
  bool NoWheelDown() const { return !_fWheelIsGround && !_bWheelIsGround; }
  // The engine's [0, 360) angle against 15, without folding to +-180.
  bool TiltPasses() const;
  float Speed() const;
  bool IsForwardOverturn() const;
  bool IsBackOverturn() const;

  CarState _state = CarState::Default;
  GameCode::EnhancedState _enhancedState = GameCode::EnhancedState::None;
  bool _fWheelIsGround = false;
  bool _bWheelIsGround = false;
  bool _HeadisCollider = false;
  bool _TopisCollider = false;
  bool _TailisCollider = false;
  Engine::Ref<PlayerCarController> _controller;
  float _enhancedDuration = 0;
  bool _registered = false;
};

}  // namespace GameCode
