#pragma once
#include <string>

#include "framework/IStateNode.h"

namespace GameCore {

// A state that remembers its machine and describes itself by its class name.
class BaseStateNode : public IStateNode {
 public:
  // The class name followed by "状态".
  std::string Describe() const override;
  void OnCreate(StateMachine* machine) override;
  void OnEnter() override = 0;
  void OnExit() override = 0;
  void OnUpdate() override = 0;

 protected:
  StateMachine* machine = nullptr;
};

}  // namespace GameCore
