#pragma once
#include "engine/core/Ref.h"
#include "framework/IStateNode.h"

namespace Engine {
class Transform;
}

namespace GameCode {

class MascotController;

// Running away along the road in hops, until the car has gone well past.
class Cascot_FleeState : public GameCore::IStateNode {
 public:
  std::string Describe() const override { return "逃跑状态"; }
  void OnCreate(GameCore::StateMachine* machine) override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

  float timer = 0;

 private:
  GameCore::StateMachine* _machine = nullptr;
  MascotController* _mascot = nullptr;
  Engine::Ref<Engine::Transform> _player;
};

}  // namespace GameCode
