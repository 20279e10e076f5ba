#pragma once
#include "framework/BaseStateNode.h"

namespace GameCode {

// A close attack the monster's machine keeps; nothing switches to it yet.
class AttackState : public GameCore::BaseStateNode {
 public:
  void OnEnter() override {}
  void OnExit() override {}
  void OnUpdate() override {}
};

}  // namespace GameCode
