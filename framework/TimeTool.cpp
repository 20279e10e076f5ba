#include "framework/TimeTool.h"

#include <cstdio>

namespace GameCore {

namespace {
constexpr const char* kColon = "\xEF\xBC\x9A";  // U+FF1A
constexpr std::uint64_t kTicksPerSecond = 10'000'000;

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}
}  // namespace

std::int64_t TimeTool::GetSubSeconds(std::int64_t startTimerTicks, std::int64_t endTimerTicks) {
  // Unsigned, so that even the widest span does not overflow.
  std::uint64_t a = static_cast<std::uint64_t>(startTimerTicks), b = static_cast<std::uint64_t>(endTimerTicks);
  std::uint64_t span = startTimerTicks < endTimerTicks ? b - a : a - b;
  return static_cast<std::int64_t>(span / kTicksPerSecond);
}

std::string TimeTool::GetCoolTime(int coolDown) {
  if (coolDown < 0) coolDown = 0;  // a countdown that ran past zero shows zero
  const int hours = coolDown / 3600;
  const int minutes = coolDown % 3600 / 60;
  const int seconds = coolDown % 60;
  std::string text;
  if (coolDown >= 3600) text = std::to_string(hours) + kColon;
  return text + TwoDigits(minutes) + kColon + TwoDigits(seconds);
}

}  // namespace GameCore
