#pragma once
#include "vehicle/IBeginEnterEnhancedStateData.h"

namespace GameCode {

// The Jet's charge gauge. Laid out like NitrogenEnterProgerssData.
struct JetEnterProgerssData : IBeginEnterEnhancedStateData {
  float JetRate = 0;
  bool isBeginEnterEnhancedState = false;
};

}  // namespace GameCode
