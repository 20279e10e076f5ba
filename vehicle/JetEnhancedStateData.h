#pragma once
#include "vehicle/EnterEnhancedData.h"

namespace GameCode {

// The Jet's record.
struct JetEnhancedStateData : EnterEnhancedData {};

}  // namespace GameCode
