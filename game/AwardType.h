#pragma once
#include <cstdint>

namespace GameCore {

// Why a balance changed.
enum class AwardType : std::int32_t {
  Levle = 0,
  TreasureBox = 1,
  Task = 2,
  Achievement = 3,
  AD = 4,
  OnLine = 5,
  Use = 6,
  Debug = 7,
};

}  // namespace GameCore
