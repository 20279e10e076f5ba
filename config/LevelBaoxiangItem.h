#pragma once
#include <vector>

#include "config/TableReader.h"

namespace GameCode {

// A level chest, indexed by chest level 0 to 2 ("Config/Json/LevelBaoxiang").
struct LevelBaoxiangItem {
  // Countdown in seconds before the chest opens.
  int CD = 0;
  int Lv = 0;
  int Gold = 0;
  int Diamond = 0;
};

struct LevelBaoxiangData {
  std::vector<LevelBaoxiangItem> LevelBaoxiang;
};

inline void from_json(const nlohmann::json& j, LevelBaoxiangItem& v) {
  RequireObject(j);
  ReadField(j, "CD", v.CD);
  ReadField(j, "Lv", v.Lv);
  ReadField(j, "Gold", v.Gold);
  ReadField(j, "Diamond", v.Diamond);
}

}  // namespace GameCode
