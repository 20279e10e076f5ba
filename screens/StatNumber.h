#pragma once
#include <string>

#include <fmt/format.h>

namespace GameCode {

// A car stat as the garage and the upgrade sheet both write it, so one car reads the same
// on both: at most four decimals, no trailing zeros (a table difference such as 0.24 - 0.2
// is not shown as 0.039999999999999994).
inline std::string StatNumber(double value) {
  std::string text = fmt::format("{:.4f}", value);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

}  // namespace GameCode
