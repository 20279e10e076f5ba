/*
 * Polls the car's attitude each update and hands over to the Jet on one wheel or to the Nitrogen
 * in a pedalled turn.
 */
#include "vehicle/CarStunt_DefaultState.h"

#include "vehicle/CarStunt_JetState.h"
#include "vehicle/CarStunt_NitrogenState.h"
#include "vehicle/PlayerCarStateController.h"
#include "vehicle/PlayerCarStuntController.h"

namespace GameCode {

void CarStunt_DefaultState::OnUpdate() {
  PlayerCarStateController* attitude = StateController();
  if (attitude) {
    CarState s = attitude->State();
    if (s == CarState::SingleWheel_Front || s == CarState::SingleWheel_Back)
      StuntController->Machine()->ChangeState<CarStunt_JetState>();
    else if (s == CarState::Overturn)
      StuntController->Machine()->ChangeState<CarStunt_NitrogenState>();
  }
  // Raised in the same update as a change of state too, with no progress data.
  StuntController->RaiseRate(EnhancedState::None, nullptr);
}

}  // namespace GameCode
