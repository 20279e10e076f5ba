/*
 * Ends a mascot's life by calling MascotController::Death on entry; the payout and the removal are
 * done there.
 */
#include "creatures/Cascot_DeathState.h"

#include "creatures/MascotController.h"
#include "framework/StateMachine.h"

namespace GameCode {

void Cascot_DeathState::OnCreate(GameCore::StateMachine* machine) {
  _machine = machine;
  // Null when the owner is not a MascotController, and OnEnter then does nothing.
  _mascot = dynamic_cast<MascotController*>(machine->Owner());
}

void Cascot_DeathState::OnEnter() {
  if (_mascot) _mascot->Death();
}

}  // namespace GameCode
