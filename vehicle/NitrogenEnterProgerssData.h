#pragma once
#include "vehicle/IBeginEnterEnhancedStateData.h"

namespace GameCode {

// The Nitrogen's charge gauge. Laid out like JetEnterProgerssData.
struct NitrogenEnterProgerssData : IBeginEnterEnhancedStateData {
  float NitrogenRate = 0;
  bool isBeginEnterEnhancedState = false;
};

}  // namespace GameCode
