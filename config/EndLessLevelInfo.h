#pragma once
#include <string>
#include <vector>

#include "config/TableReader.h"

namespace GameCode {

// One endless map of "Config/Json/EndlessLevlelConfig".
struct EndLessLevelInfo {
  int LevelID = 0;
  std::string TitleImgPath;
  std::string BgImgPath;
  std::string GameImgPath;
  // Distances of the fake competitors, longest first.
  std::vector<double> LevelRankingList;
  std::vector<int> RankingPlayerFlag;
  std::string LevelName;
  // The normal level index that must be unlocked first.
  int UnlockLevel = 0;
  int DeductBloodEverySecond = 0;
};

struct EndLessLevelRootData {
  std::vector<EndLessLevelInfo> EndlessInfos;
};

inline void from_json(const nlohmann::json& j, EndLessLevelInfo& v) {
  RequireObject(j);
  ReadField(j, "LevelID", v.LevelID);
  ReadField(j, "TitleImgPath", v.TitleImgPath);
  ReadField(j, "BgImgPath", v.BgImgPath);
  ReadField(j, "GameImgPath", v.GameImgPath);
  ReadField(j, "LevelRankingList", v.LevelRankingList);
  ReadField(j, "RankingPlayerFlag", v.RankingPlayerFlag);
  ReadField(j, "LevelName", v.LevelName);
  ReadField(j, "UnlockLevel", v.UnlockLevel);
  ReadField(j, "DeductBloodEverySecond", v.DeductBloodEverySecond);
}

}  // namespace GameCode
