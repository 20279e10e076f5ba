#pragma once
#include <cstdint>
#include <optional>

namespace GameCode {

// A moment of the local clock, as the reward timers read it.
struct LocalTime {
  // 100-nanosecond ticks counted from the start of year 1, local time.
  std::int64_t ticks = 0;
  int year = 1, month = 1, day = 1, hour = 0;
  // The whole local date as yyyyMMdd.
  int DateKey() const { return year * 10000 + month * 100 + day; }
};

// The local clock of the reward timers. Tests set it by hand (no sleeping); the game
// reads the system clock and time zone.
class RewardClock {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;

  static LocalTime Now();
  static LocalTime FromTicks(std::int64_t ticks);
  static std::int64_t Ticks(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  // A fixed clock for tests; nullopt goes back to the system clock.
  static void Set(std::optional<std::int64_t> ticks) {
    s_fixed = ticks;
    s_carry = 0;
  }
  static void Set(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    Set(Ticks(year, month, day, hour, minute, second));
  }
  // Moves a fixed clock (backwards too).
  static void Advance(double seconds);
  static bool IsFixed() { return s_fixed.has_value(); }

 private:
  static inline std::optional<std::int64_t> s_fixed;
  static inline double s_carry = 0;
};

}  // namespace GameCode
