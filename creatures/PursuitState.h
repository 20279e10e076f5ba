#pragma once
#include "framework/BaseStateNode.h"

namespace GameCode {

class MonsterControll;

// The chase: a hop toward the car every `interval` seconds.
class PursuitState : public GameCore::BaseStateNode {
 public:
  explicit PursuitState(float interval = 1) : interval(interval) {}
  void OnCreate(GameCore::StateMachine* machine) override;
  void OnEnter() override {}
  void OnExit() override {}
  void OnUpdate() override;

  float timer = 0;
  float interval = 1;

 private:
  MonsterControll* _monster = nullptr;
};

}  // namespace GameCode
