#pragma once
#include "framework/IStateNode.h"

namespace GameCode {

class MascotController;

// Idling: now and then it switches between its plain idle and a laugh, with a sound.
class Cascot_IdleState : public GameCore::IStateNode {
 public:
  std::string Describe() const override { return "待机动画"; }
  void OnCreate(GameCore::StateMachine* machine) override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

  bool IsLaugh() const { return _isLaugh; }

 private:
  GameCore::StateMachine* _machine = nullptr;
  MascotController* _mascot = nullptr;
  bool _isLaugh = false;
};

}  // namespace GameCode
