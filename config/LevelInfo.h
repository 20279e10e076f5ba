#pragma once
#include <string>
#include <vector>

#include "config/TableReader.h"

namespace GameCode {

// One normal level of "Config/Json/LevelConfig".
struct LevelInfo {
  int LevelID = 0;
  std::string BgImgPath;
  std::string GameImgPath;
  // Times of the fake competitors, shortest first.
  std::vector<double> LevelRankingList;
  // A flag index per ranking entry.
  std::vector<int> RankingPlayerFlag;
  std::string LevelName;
  int DeductBloodEverySecond = 0;
  // The stored best mascot count, filled at load.
  int LevelCurrentMascotCount = 0;
  int LevelMaxMascotCount = 0;
};

struct LevelRootData {
  std::vector<LevelInfo> LevelInfos;
};

inline void from_json(const nlohmann::json& j, LevelInfo& v) {
  RequireObject(j);
  ReadField(j, "LevelID", v.LevelID);
  ReadField(j, "BgImgPath", v.BgImgPath);
  ReadField(j, "GameImgPath", v.GameImgPath);
  ReadField(j, "LevelRankingList", v.LevelRankingList);
  ReadField(j, "RankingPlayerFlag", v.RankingPlayerFlag);
  ReadField(j, "LevelName", v.LevelName);
  ReadField(j, "DeductBloodEverySecond", v.DeductBloodEverySecond);
  ReadField(j, "LevelCurrentMascotCount", v.LevelCurrentMascotCount);
  ReadField(j, "LevelMaxMascotCount", v.LevelMaxMascotCount);
}

}  // namespace GameCode
