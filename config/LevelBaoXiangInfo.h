#pragma once
#include <vector>

#include "config/TableReader.h"

namespace GameCode {

// One step of the mascot-gathering chest ("Config/Json/MascotGatherRewardConfig").
struct LevelBaoXiangInfo {
  // Step number, 0 to n-1 without gaps.
  int Level = 0;
  // Running total of gathered mascots that opens this step's chest.
  int MascotCount = 0;
  int AwardGold = 0;
  int AwardDiamond = 0;
};

struct LevelBaoXiangRootData {
  std::vector<LevelBaoXiangInfo> MascotGatherRewardInfos;
};

inline void from_json(const nlohmann::json& j, LevelBaoXiangInfo& v) {
  RequireObject(j);
  ReadField(j, "Level", v.Level);
  ReadField(j, "MascotCount", v.MascotCount);
  ReadField(j, "AwardGold", v.AwardGold);
  ReadField(j, "AwardDiamond", v.AwardDiamond);
}

}  // namespace GameCode
