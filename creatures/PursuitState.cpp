/*
 * Turns the car's position into hops: OnCreate keeps the machine's owner as the monster, and
 * OnUpdate sets that body's velocity whenever the timer passes the interval.
 */
#include "creatures/PursuitState.h"

#include <cmath>

#include "creatures/MonsterControll.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "framework/StateMachine.h"

namespace GameCode {

void PursuitState::OnCreate(GameCore::StateMachine* machine) {
  BaseStateNode::OnCreate(machine);
  _monster = dynamic_cast<MonsterControll*>(machine->Owner());
}

void PursuitState::OnUpdate() {
  timer += Engine::Time::deltaTime();
  if (timer <= interval) return;
  timer = 0;
  if (!_monster || !_monster->Player() || !_monster->RB()) return;
  const Engine::Vector3 to = _monster->Player()->position() - _monster->transform()->position();
  const float length = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
  // Only x is scaled by the full distance: a car 3 right and 4 up gives 3 / 5 = 0.6 of CurSpeed.
  const float dirX = length > 1e-5f ? to.x / length : 0.0f;
  _monster->RB()->SetVelocity({dirX * _monster->CurSpeed, _monster->BossPursuitJumpheight});
  // Each hop restarts the leap of the chase animation.
  if (Engine::Animator* animator = _monster->Animator()) animator->Play("Chase");
}

}  // namespace GameCode
