/*
 * Alternates a resting mascot between plain idle and a laugh at random intervals. Entry draws a
 * countdown, updates run it down, and when it is used up a new one is drawn, the laugh flag flips
 * and the idle sound is requested. The countdown is kept in the mascot's own field.
 */
#include "creatures/Cascot_IdleState.h"

#include "creatures/MascotAudioController.h"
#include "creatures/MascotController.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "framework/AniParameter.h"
#include "framework/StateMachine.h"

namespace GameCode {

namespace {
constexpr float kMinSwitch = 2, kMaxSwitch = 10;
}

void Cascot_IdleState::OnCreate(GameCore::StateMachine* machine) {
  _machine = machine;
  _mascot = dynamic_cast<MascotController*>(machine->Owner());
}

void Cascot_IdleState::OnEnter() {
  if (!_mascot) return;
  // Replaces the value the scene gave this field, so the wait is 2 to 10 seconds from the first
  // entry on.
  _mascot->idle_ChangeAnimationRandomTime = _mascot->RandomRange(kMinSwitch, kMaxSwitch);
  _isLaugh = false;
}

void Cascot_IdleState::OnUpdate() {
  if (!_mascot) return;
  _mascot->idle_ChangeAnimationRandomTime -= Engine::Time::deltaTime();
  if (_mascot->idle_ChangeAnimationRandomTime > 0) return;
  _mascot->idle_ChangeAnimationRandomTime = _mascot->RandomRange(kMinSwitch, kMaxSwitch);
  // Entry cleared the flag, so the first switch goes to the laugh and the second back to plain
  // idle; the sound is requested on both.
  _isLaugh = !_isLaugh;
  if (Engine::Animator* animator = _mascot->Animator()) animator->SetBool(GameCore::AniParameter::Laugh, _isLaugh);
  if (MascotAudioController* audio = _mascot->AudioController()) audio->EnterIdleState();
}

void Cascot_IdleState::OnExit() {
  if (!_mascot) return;
  if (Engine::Animator* animator = _mascot->Animator()) animator->SetBool(GameCore::AniParameter::Laugh, false);
  // A mascot hovering in the air comes down once something has hit it.
  if (Engine::Rigidbody2D* rb = _mascot->Rb()) rb->SetGravityScale(1);
}

}  // namespace GameCode
