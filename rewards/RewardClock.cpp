#include "rewards/RewardClock.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace GameCode {

namespace {

constexpr std::int64_t kTicksPerDay = 86400 * RewardClock::kTicksPerSecond;

// Days from 0001-01-01 in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 is day 719162 after 0001-01-01; the formula counts from 1970.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + 719162;
}

void CivilFromDays(std::int64_t days, int& y, int& m, int& d) {
  std::int64_t z = days - 719162 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

}  // namespace

std::int64_t RewardClock::Ticks(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, month, day) * kTicksPerDay +
         (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond;
}

LocalTime RewardClock::FromTicks(std::int64_t ticks) {
  LocalTime t;
  t.ticks = ticks;
  std::int64_t days = ticks / kTicksPerDay;
  std::int64_t rest = ticks % kTicksPerDay;
  if (rest < 0) {
    rest += kTicksPerDay;
    --days;
  }
  // Read every frame, and the date changes once a day: the last one worked out is kept.
  thread_local std::int64_t lastDays = std::numeric_limits<std::int64_t>::min();
  thread_local int year = 1, month = 1, day = 1;
  if (days != lastDays) {
    CivilFromDays(days, year, month, day);
    lastDays = days;
  }
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = static_cast<int>(rest / (3600 * kTicksPerSecond));
  return t;
}

LocalTime RewardClock::Now() {
  if (s_fixed) return FromTicks(*s_fixed);
  std::timespec ts{};
  std::timespec_get(&ts, TIME_UTC);
  // The time zone's offset is looked up again once a second of wall time, not every
  // frame: the menu reads the clock each frame.
  static std::time_t offsetAt = 0;
  static std::int64_t offsetTicks = 0;
  if (offsetAt == 0 || ts.tv_sec - offsetAt >= 1 || ts.tv_sec < offsetAt) {
    std::tm local{};
    const std::time_t now = ts.tv_sec;
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    const std::int64_t localTicks =
        Ticks(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    offsetTicks = localTicks - (Ticks(1970, 1, 1) + static_cast<std::int64_t>(now) * kTicksPerSecond);
    offsetAt = ts.tv_sec;
  }
  const std::int64_t utcTicks =
      Ticks(1970, 1, 1) + static_cast<std::int64_t>(ts.tv_sec) * kTicksPerSecond + ts.tv_nsec / 100;
  return FromTicks(utcTicks + offsetTicks);
}

void RewardClock::Advance(double seconds) {
  if (!s_fixed) return;
  // Parts of a tick carry over, so many small steps add up to the whole time.
  const double ticks = seconds * static_cast<double>(kTicksPerSecond) + s_carry;
  const auto whole = static_cast<std::int64_t>(std::llround(ticks));
  s_carry = ticks - static_cast<double>(whole);
  *s_fixed += whole;
}

}  // namespace GameCode
