#pragma once
#include "vehicle/EnterEnhancedData.h"

namespace GameCode {

// The Nitrogen's record, with the flip count that chose its reward row.
struct NitrogenEnhancedStateData : EnterEnhancedData {
  int OverturnCount = 0;
};

}  // namespace GameCode
