/*
 * Declares the mascot's terminal state: its work happens on entry, the update and exit are empty,
 * and it leads on to no other state.
 */
#pragma once
#include "framework/IStateNode.h"

namespace GameCode {

class MascotController;

// The end: entering it kills the mascot.
class Cascot_DeathState : public GameCore::IStateNode {
 public:
  std::string Describe() const override { return "死亡状态"; }
  void OnCreate(GameCore::StateMachine* machine) override;
  void OnEnter() override;
  void OnUpdate() override {}
  void OnExit() override {}

 private:
  GameCore::StateMachine* _machine = nullptr;
  // Not owned; null if the machine's owner is of another type.
  MascotController* _mascot = nullptr;
};

}  // namespace GameCode
