#pragma once
#include <cstdint>

namespace GameCode {

// A level chest's level; other than None it is also the chest's row in the chest table.
enum class TreasureBoxLevel : std::int32_t { None = -1, Lv01 = 0, Lv02 = 1, Lv03 = 2 };

// The kind of reward the chest screen shows.
enum class E_BaoxiangType : std::int32_t {
  Baoxiang_None = 0,
  Baoxiang_Online = 1,
  Baoxiang_Timer_Open = 2,
  Baoxiang_Timer_View = 3,
  Baoxiang_Level = 4,
  Baoxiang_OPenLevel = 5,
  Baoxiang_ZhangJieMascot = 6,
};

}  // namespace GameCode
