#pragma once
#include <string>

namespace GameCore {

class StateMachine;

// One state of a StateMachine.
class IStateNode {
 public:
  virtual ~IStateNode() = default;

  // A readable name for logs and inspection fields.
  virtual std::string Describe() const = 0;
  // Once, when the state joins a machine.
  virtual void OnCreate(StateMachine* machine) = 0;
  virtual void OnEnter() = 0;
  virtual void OnUpdate() = 0;
  virtual void OnExit() = 0;
};

}  // namespace GameCore
