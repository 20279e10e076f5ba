/*
 * Takes the stunt controller from the machine's owner and reaches the car and its state controller
 * through it, giving null when a link is absent.
 */
#include "vehicle/BaseCarStuntState.h"

#include "framework/StateMachine.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarStuntController.h"

namespace GameCode {

void BaseCarStuntState::OnCreate(GameCore::StateMachine* machine) {
  // An owner of another type leaves this null, which the other methods test for.
  StuntController = dynamic_cast<PlayerCarStuntController*>(machine->Owner());
}

void BaseCarStuntState::OnEnter() {
  if (StuntController) StuntController->isBeginEnterEnhancedSate = false;
}

PlayerCarController* BaseCarStuntState::Controller() const {
  return StuntController ? StuntController->Controller() : nullptr;
}

PlayerCarStateController* BaseCarStuntState::StateController() const {
  PlayerCarController* car = Controller();
  return car ? car->CarState() : nullptr;
}

}  // namespace GameCode
