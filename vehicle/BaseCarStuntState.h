#pragma once
#include <string>

#include "framework/IStateNode.h"

namespace GameCode {

class PlayerCarController;
class PlayerCarStateController;
class PlayerCarStuntController;

// A state of the car's stunt machine; the machine's owner is the stunt controller.
class BaseCarStuntState : public GameCore::IStateNode {
 public:
  std::string Describe() const override = 0;
  void OnCreate(GameCore::StateMachine* machine) override;
  // A charge never survives a state switch.
  void OnEnter() override;
  void OnUpdate() override = 0;
  void OnExit() override {}

  PlayerCarStuntController* StuntController = nullptr;

 protected:
  PlayerCarStateController* StateController() const;
  PlayerCarController* Controller() const;
};

}  // namespace GameCode
