#pragma once
#include "vehicle/IEnterEnhancedStateData.h"

namespace GameCode {

// What a fired stunt does: how long, and an impulse (Jet) or a driving multiplier (Nitrogen).
struct EnterEnhancedData : IEnterEnhancedStateData {
  float EnhancedStateDuration = 0;
  float EnhancedStateForce = 0;
};

}  // namespace GameCode
