#pragma once
#include "vehicle/EnhancedState.h"
#include "vehicle/IBeginEnterEnhancedStateData.h"

namespace GameCode {

// Payload value of "PlayerCerBeginEnterEnhanceStateRate": the current stunt state's gauge,
// or no record in the Default state.
struct CarBeginEnterStuntStateRateData {
  EnhancedState enhancedState = EnhancedState::None;
  IBeginEnterEnhancedStateData* enhancedStateData = nullptr;
};

}  // namespace GameCode
