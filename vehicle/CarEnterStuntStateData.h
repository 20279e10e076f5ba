#pragma once
#include "vehicle/EnhancedState.h"
#include "vehicle/EnterEnhancedData.h"

namespace GameCode {

// Payload value of "PlayerCerEnterEnhanceState": which stunt fired and its record.
struct CarEnterStuntStateData {
  EnhancedState enhancedState = EnhancedState::None;
  EnterEnhancedData* enhancedStateData = nullptr;
};

}  // namespace GameCode
