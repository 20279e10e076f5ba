#pragma once
#include <cstdint>

namespace GameCode {

// Where a guide step is: opened and waiting for its turn, showing, or done.
enum class GuidState : std::int32_t {
  Await = 0,
  Proceed = 1,
  Complete = 2,
};

}  // namespace GameCode
