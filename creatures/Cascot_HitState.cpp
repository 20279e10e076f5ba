/*
 * Runs the stun after a contact the mascot survived: entry raises the Hit animator flag and asks
 * for the hit sound, updates count up to Hit_DurationTime and then switch to fleeing, and exit
 * lowers the flag.
 */
#include "creatures/Cascot_HitState.h"

#include "creatures/Cascot_FleeState.h"
#include "creatures/MascotAudioController.h"
#include "creatures/MascotController.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "framework/AniParameter.h"
#include "framework/StateMachine.h"

namespace GameCode {

void Cascot_HitState::OnCreate(GameCore::StateMachine* machine) {
  _machine = machine;
  _mascot = dynamic_cast<MascotController*>(machine->Owner());
}

void Cascot_HitState::OnEnter() {
  // The same node serves later stuns, so the count must restart here or the next stun would end
  // almost at once.
  timer = 0;
  if (!_mascot) return;
  if (Engine::Animator* animator = _mascot->Animator()) animator->SetBool(GameCore::AniParameter::Hit, true);
  if (MascotAudioController* audio = _mascot->AudioController()) audio->EnterHitState();
}

void Cascot_HitState::OnUpdate() {
  if (!_mascot) return;
  timer += Engine::Time::deltaTime();
  if (timer > _mascot->Hit_DurationTime) _machine->ChangeState<Cascot_FleeState>();
}

void Cascot_HitState::OnExit() {
  if (!_mascot) return;
  if (Engine::Animator* animator = _mascot->Animator()) animator->SetBool(GameCore::AniParameter::Hit, false);
}

}  // namespace GameCode
