#pragma once
#include "framework/IStateNode.h"

namespace GameCode {

class MascotController;

// Stunned after a hit it survived; it runs off once the stun is over.
class Cascot_HitState : public GameCore::IStateNode {
 public:
  std::string Describe() const override { return "受击状态"; }
  void OnCreate(GameCore::StateMachine* machine) override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

  float timer = 0;

 private:
  GameCore::StateMachine* _machine = nullptr;
  MascotController* _mascot = nullptr;
};

}  // namespace GameCode
