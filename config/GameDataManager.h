#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/BossLevelCfgItem.h"
#include "config/CarUnlockConfigItem.h"
#include "config/EndLessLevelInfo.h"
#include "config/LevelBaoXiangInfo.h"
#include "config/LevelBaoxiangItem.h"
#include "config/LevelInfo.h"
#include "config/OnlineRewardItem.h"
#include "config/TimingsItem.h"
#include "framework/SingletonTemplate.h"

namespace GameCode {

// The level and reward tables, read once at start-up, and the progress values that
// belong to them (best mascot counts, the gathering chest, car unlocks, rankings), which
// live in the key-value store.
class GameDataManager : public GameCore::SingletonTemplate<GameDataManager> {
 public:
  static constexpr const char* ConfigPath = "Config/Json";

  // (time, flag index) per ranking entry.
  using RankingEntry = std::pair<float, int>;
  using RankingList = std::vector<RankingEntry>;

  // Reads every table; a broken one throws ConfigException and leaves nothing half read.
  // Later calls do nothing once a read has succeeded.
  void Init() override;
  bool IsInitialized() const { return _initialized; }

  const std::map<int, LevelInfo>& AllLevelDict() const { return _allLevelDict; }
  const std::map<int, EndLessLevelInfo>& AllEndessLevelDict() const { return _allEndessLevelDict; }
  const std::map<int, LevelBaoXiangInfo>& AllMascotGatherLevelBaoXiangDict() const {
    return _allMascotGatherLevelBaoXiangDict;
  }
  // Never filled: boss levels find their settings by scene name in BossLvData().
  const std::map<int, BossLevelInfo>* AllBossLevelDict() const { return _allBossLevelDict.get(); }
  int TotalMascotCount() const { return _totalMascotCount; }
  // The car-select screen flips Unlock on these records when a car is bought.
  std::map<int, CarUnlockConfigItem>& AllCarUnlockDict() { return _allCarUnlockDict; }
  const std::map<int, CarUnlockConfigItem>& AllCarUnlockDict() const { return _allCarUnlockDict; }
  const OnlineRewardData& OnlineRewardDatas() const { return _onlineRewardDatas; }
  const TimingsRewardData& TimingsRewardDatas() const { return _timingsRewardDatas; }
  const LevelBaoxiangData& LevelBaoxiangDatas() const { return _levelBaoxiangDatas; }
  const ::GameCode::BossLvData& BossLvDataByIndex() const { return _bossLvDataByIndex; }
  // By boss level scene name.
  const std::map<std::string, BossLevelCfgItem>& BossLvData() const { return _bossLvData; }

  // MascotCount of the current gathering step; -1 once every step is claimed.
  int CurLevelGatherMaxMascot() const;
  // The current gathering step, or null once every step is claimed.
  const LevelBaoXiangInfo* GetCurLevelMascotBaoXiangInfo() const;
  int GetCurGatherMascotBaoXiangLevel() const;
  int GetCurGatherMascotCount() const;
  void GatherMascotBaoXiangUpgrade();
  // Records a level's mascot result: a new best raises the running total by the gain.
  void UpdateLevelGatherMascotCount(int level, int curMascotCount);

  // The stored ranking of a level (or endless level), the configured competitors where
  // nothing is stored, and the player's place (-1 when absent).
  std::pair<RankingList, int> GetRankingData(int level, const std::vector<double>& defaultTime,
                                             const std::vector<int>& defaultFlagIndex, bool isEndless) const;
  void SaveRankingData(int level, const RankingList& rankData, int selfIndex, bool isEndless);

  // "Level_{0}_CurMascotCount" and "Level_0_$S_Unlock" for an id.
  static std::string LevelMascotCountKey(int level);
  static std::string CarUnlockKey(int carId);

 private:
  bool _initialized = false;
  std::map<int, LevelInfo> _allLevelDict;
  std::map<int, EndLessLevelInfo> _allEndessLevelDict;
  std::map<int, LevelBaoXiangInfo> _allMascotGatherLevelBaoXiangDict;
  std::unique_ptr<std::map<int, BossLevelInfo>> _allBossLevelDict;
  int _totalMascotCount = 0;
  std::map<int, CarUnlockConfigItem> _allCarUnlockDict;
  OnlineRewardData _onlineRewardDatas;
  TimingsRewardData _timingsRewardDatas;
  LevelBaoxiangData _levelBaoxiangDatas;
  ::GameCode::BossLvData _bossLvDataByIndex;
  std::map<std::string, BossLevelCfgItem> _bossLvData;
};

}  // namespace GameCode
