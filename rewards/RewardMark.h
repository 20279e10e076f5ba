#pragma once

namespace GameCode {

// What taking a reward marks as taken, besides paying it.
enum class RewardMark { None = 0, OnlineBox = 1, TimingReceive = 2, LevelChest = 3, GatherMascot = 4 };

}  // namespace GameCode
