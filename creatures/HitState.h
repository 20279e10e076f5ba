#pragma once
#include "framework/BaseStateNode.h"

namespace GameCode {

// A stunned monster state for later bosses; no machine holds it yet.
class HitState : public GameCore::BaseStateNode {
 public:
  void OnEnter() override {}
  void OnExit() override {}
  void OnUpdate() override {}
};

}  // namespace GameCode
