#pragma once
#include <cstdint>
#include <string>

namespace GameCore {

// Countdown arithmetic and texts.
class TimeTool {
 public:
  // Whole seconds between two date-time tick counts (100 ns units), either order.
  static std::int64_t GetSubSeconds(std::int64_t startTimerTicks, std::int64_t endTimerTicks);
  // "mm：ss", or "h：mm：ss" from an hour up, with full-width colons. Negative values
  // read as 0.
  static std::string GetCoolTime(int coolDown);
};

}  // namespace GameCore
