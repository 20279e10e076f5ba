/*
 * Moves a surviving mascot along in hops while it watches how far ahead the car has got. Entry
 * restarts the hop timer and looks up the level's car, updates set the flee velocity once per
 * interval, and the state hands back to idle when the car is far enough ahead.
 */
#include "creatures/Cascot_FleeState.h"

#include "creatures/Cascot_IdleState.h"
#include "creatures/MascotController.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "framework/AniParameter.h"
#include "framework/StateMachine.h"
#include "level/LevelController.h"
#include "vehicle/PlayerCarController.h"

namespace GameCode {

void Cascot_FleeState::OnCreate(GameCore::StateMachine* machine) {
  _machine = machine;
  _mascot = dynamic_cast<MascotController*>(machine->Owner());
}

void Cascot_FleeState::OnEnter() {
  timer = 0;
  _player = nullptr;
  if (LevelController* level = LevelController::Instance())
    if (PlayerCarController* car = level->PlayerCar()) _player = car->transform();
  if (!_mascot) return;
  if (Engine::Animator* animator = _mascot->Animator()) animator->SetBool(GameCore::AniParameter::Flee, true);
}

void Cascot_FleeState::OnUpdate() {
  if (!_mascot) return;
  timer += Engine::Time::deltaTime();
  // The first hop comes after a full moveInterval, not on entry.
  if (timer > _mascot->moveInterval) {
    if (Engine::Rigidbody2D* rb = _mascot->Rb()) rb->SetVelocity(_mascot->fleeMoveDirectionVelocity);
    timer = 0;
  }
  // The difference is signed: with ReturnIdledistance 5, a mascot at x 10 calms down once the car
  // is past x 15, while a car behind it gives a negative value. Without a car it keeps fleeing.
  if (Engine::Transform* player = _player.get())
    if (player->position().x - _mascot->transform()->position().x > _mascot->ReturnIdledistance)
      _machine->ChangeState<Cascot_IdleState>();
}

void Cascot_FleeState::OnExit() {
  if (!_mascot) return;
  if (Engine::Animator* animator = _mascot->Animator()) animator->SetBool(GameCore::AniParameter::Flee, false);
}

}  // namespace GameCode
