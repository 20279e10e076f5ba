#pragma once
#include <cstdint>

namespace GameCode {

// The two taps of the garage's upgrade guide.
enum class UpgradeStep : std::int32_t {
  OpenUpgradePanel = 0,
  ClickUpgrade = 1,
  Complete = 2,
};

}  // namespace GameCode
