#pragma once
#include "framework/BaseStateNode.h"

namespace GameCode {

// A resting monster state for later bosses; no machine holds it yet.
class IdleState : public GameCore::BaseStateNode {
 public:
  void OnEnter() override {}
  void OnExit() override {}
  void OnUpdate() override {}
};

}  // namespace GameCode
