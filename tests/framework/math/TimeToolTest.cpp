/*
 * Checks the countdown text and the whole seconds between two tick counts, including negative,
 * truncated and extreme input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "framework/TimeTool.h"

namespace {

using GameCore::TimeTool;

TEST(TimeToolTest, CountdownTexts) {
  struct Case {
    int seconds;
    const char* text;
  };
  // Hours appear from 3600 on, unpadded and not wrapped into days: 90061 = 25 * 3600 + 60 + 1.
  // Negative time reads as zero.
  const Case cases[] = {
      {0, "00：00"},       {59, "00：59"},      {75, "01：15"},        {3599, "59：59"},
      {3600, "1：00：00"}, {3725, "1：02：05"}, {90061, "25：01：01"}, {-5, "00：00"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeTool::GetCoolTime(c.seconds), c.text) << c.seconds;
  // The colon is the full-width one.
  EXPECT_EQ(TimeTool::GetCoolTime(61),
            "01\xEF\xBC\x9A"
            "01");
}

TEST(TimeToolTest, SecondsBetweenTickCounts) {
  constexpr std::int64_t kSecond = 10'000'000;
  EXPECT_EQ(TimeTool::GetSubSeconds(0, 90 * kSecond), 90);
  EXPECT_EQ(TimeTool::GetSubSeconds(90 * kSecond, 0), 90);
  EXPECT_EQ(TimeTool::GetSubSeconds(5, 2 * kSecond - 1 + 5), 1);  // truncated
  EXPECT_EQ(TimeTool::GetSubSeconds(-kSecond + 1, kSecond - 1), 1);
  EXPECT_EQ(TimeTool::GetSubSeconds(7, 7), 0);
  // The distance here is 2^64 - 1 ticks, too large for a signed 64-bit subtraction; divided by
  // 10,000,000 it truncates to 1844674407370.
  const std::int64_t lo = std::numeric_limits<std::int64_t>::min(), hi = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(TimeTool::GetSubSeconds(lo, hi), 1844674407370);
  EXPECT_EQ(TimeTool::GetSubSeconds(hi, lo), 1844674407370);
}

}  // namespace
