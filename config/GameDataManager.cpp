/*
 * Loads the level and reward tables into maps keyed by id or name and joins them with the progress
 * kept in PlayerPrefs. Init comes first for the table data: it checks everything in locals and
 * moves them into the members at the end. Afterwards the gathering methods read the current step
 * and the mascot total from the store on each call, while a level's best count is kept both in the
 * store and in its record. Rankings use only the store and the caller's defaults, with keys built
 * by shared helpers so that reading and saving agree.
 */
#include "config/GameDataManager.h"

#include <limits>
#include <stdexcept>

#include "config/Consts.h"
#include "engine/storage/PlayerPrefs.h"

namespace GameCode {

namespace {

using Engine::PlayerPrefs;

std::string Table(const char* name) { return std::string(GameDataManager::ConfigPath) + "/" + name; }

// The maps of the tables take each key once; a second one is a broken table.
template <class Map, class Key, class Value>
void AddUnique(Map& map, const Key& key, Value&& value, const std::string& duplicateMessage) {
  // On a repeated key emplace returns false and keeps the first entry, so the throw happens with
  // the map unchanged.
  if (!map.emplace(key, std::forward<Value>(value)).second) throw ConfigException(duplicateMessage);
}

// A normal and an endless level may have the same id; the prefix keeps their rankings apart. Entry
// 2 of level 3 has its time under RankingTime_2_3 or EndlessRankingTime_2_3.
std::string RankingPrefix(bool isEndless) { return isEndless ? "Endless" : ""; }

std::string SelfIndexKey(int level, bool isEndless) {
  return RankingPrefix(isEndless) + "RankingDataIndex_" + std::to_string(level);
}
std::string TimeKey(size_t i, int level, bool isEndless) {
  return RankingPrefix(isEndless) + "RankingTime_" + std::to_string(i) + "_" + std::to_string(level);
}
std::string FlagKey(size_t i, int level, bool isEndless) {
  return RankingPrefix(isEndless) + "RankingFlagIndex_" + std::to_string(i) + "_" + std::to_string(level);
}

}  // namespace

std::string GameDataManager::LevelMascotCountKey(int level) {
  return "Level_" + std::to_string(level) + "_CurMascotCount";
}

// Replaces the first $S of the template, so car 3 gives Level_0_3_Unlock. The template must
// contain $S, because replace throws when find returns npos.
std::string GameDataManager::CarUnlockKey(int carId) {
  std::string key = Consts::Str_CarUnlock;
  key.replace(key.find(Consts::Str), std::char_traits<char>::length(Consts::Str), std::to_string(carId));
  return key;
}

// The flag is set as the very last step, so a throw on the way leaves it false and a later call
// reads all the tables again.
void GameDataManager::Init() {
  SingletonTemplate::Init();
  if (_initialized) return;

  // Everything is read into locals first, so a broken table leaves the manager as it was.
  OnlineRewardData online{TableReader::LoadRecords<OnlineRewardItem>(Table("OnlineRewardConfig"), "OnlineReward")};
  TimingsRewardData timings{TableReader::LoadRecords<TimingsItem>(Table("TimingReceiveConfig"), "Timings")};
  LevelBaoxiangData levelChests{
      TableReader::LoadRecords<LevelBaoxiangItem>(Table("LevelBaoxiang"), "LevelBaoxiang")};

  for (size_t i = 0; i < online.OnlineReward.size(); ++i) {
    const OnlineRewardItem& box = online.OnlineReward[i];
    TableReader::RequireNotNegative(Table("OnlineRewardConfig"), i, "Time", box.Time);
    TableReader::RequireNotNegative(Table("OnlineRewardConfig"), i, "RewardGold", box.RewardGold);
    TableReader::RequireNotNegative(Table("OnlineRewardConfig"), i, "RewardDiamond", box.RewardDiamond);
  }
  for (size_t i = 0; i < timings.Timings.size(); ++i) {
    TableReader::RequireNotNegative(Table("TimingReceiveConfig"), i, "Gold", timings.Timings[i].Gold);
    TableReader::RequireNotNegative(Table("TimingReceiveConfig"), i, "Diamond", timings.Timings[i].Diamond);
  }

  // Levels are looked up by id 0 to n-1 (the unlocked level is an index).
  const std::string levelTable = Table("LevelConfig");
  std::vector<LevelInfo> levelRows = TableReader::LoadRecords<LevelInfo>(levelTable, "LevelInfos");
  TableReader::RequireRows(levelTable, "LevelInfos", levelRows.size());
  std::map<int, LevelInfo> levels;
  // Summed in 64 bits so that a total beyond int is seen rather than wrapped; the error then names
  // the row that crossed the limit.
  long long totalMascots = 0;
  for (size_t i = 0; i < levelRows.size(); ++i) {
    LevelInfo& level = levelRows[i];
    int id = level.LevelID;
    TableReader::RequireNotNegative(levelTable, i, "LevelMaxMascotCount", level.LevelMaxMascotCount);
    TableReader::RequireNotNegative(levelTable, i, "DeductBloodEverySecond", level.DeductBloodEverySecond);
    totalMascots += level.LevelMaxMascotCount;
    if (totalMascots > std::numeric_limits<int>::max()) {
      throw TableReader::RowError(levelTable, i, "LevelMaxMascotCount", "所有关卡的吉祥物总数超出" +
                                      std::to_string(std::numeric_limits<int>::max()));
    }
    // The stored best replaces whatever the table row held; a level without a stored result starts
    // at 0.
    level.LevelCurrentMascotCount = PlayerPrefs::GetInt(LevelMascotCountKey(id), 0);
    AddUnique(levels, id, std::move(level), "LevelConfig配置表中出现重复ID" + std::to_string(id) + ",请检查");
  }
  // The rows have already been moved into the map, so only the integer id is read here; their
  // other contents must not be relied on.
  TableReader::RequireConsecutive(levelTable, levelRows, "LevelID", 0, [](const LevelInfo& l) { return l.LevelID; });

  // Endless ids need only be unique; unlike the normal levels they may have gaps.
  std::map<int, EndLessLevelInfo> endless;
  for (EndLessLevelInfo& level :
       TableReader::LoadRecords<EndLessLevelInfo>(Table("EndlessLevlelConfig"), "EndlessInfos")) {
    int id = level.LevelID;
    AddUnique(endless, id, std::move(level),
              "EndlessLevlelConfig配置表中出现重复ID" + std::to_string(id) + ",请检查");
  }

  ::GameCode::BossLvData bossRoot{TableReader::LoadRecords<BossLevelCfgItem>(Table("BossConfig"), "BossLevelCfg")};
  std::map<std::string, BossLevelCfgItem> bosses;
  // Records are copied, not moved, because bossRoot itself is kept afterwards as the list in table
  // order.
  for (const BossLevelCfgItem& boss : bossRoot.BossLevelCfg) {
    AddUnique(bosses, boss.bossLvName, boss, "BossConfig配置表中出现重复关卡名" + boss.bossLvName + ",请检查");
  }

  // Steps are taken in order 0, 1, 2, ...
  const std::string gatherTable = Table("MascotGatherRewardConfig");
  std::vector<LevelBaoXiangInfo> steps =
      TableReader::LoadRecords<LevelBaoXiangInfo>(gatherTable, "MascotGatherRewardInfos");
  std::map<int, LevelBaoXiangInfo> gathering;
  for (size_t i = 0; i < steps.size(); ++i) {
    LevelBaoXiangInfo& step = steps[i];
    TableReader::RequireNotNegative(gatherTable, i, "MascotCount", step.MascotCount);
    TableReader::RequireNotNegative(gatherTable, i, "AwardGold", step.AwardGold);
    TableReader::RequireNotNegative(gatherTable, i, "AwardDiamond", step.AwardDiamond);
    int id = step.Level;
    // Adds a copy, which leaves steps whole for the check after the loop.
    AddUnique(gathering, id, LevelBaoXiangInfo(step),
              "MascotGatherRewardConfig配置表中出现重复Level" + std::to_string(id) + ",请检查");
  }
  TableReader::RequireConsecutive(gatherTable, steps, "Level", 0, [](const LevelBaoXiangInfo& s) { return s.Level; });

  const std::string carTable = Table("CarUnlockConfig");
  std::vector<CarUnlockConfigItem> carRows = TableReader::LoadRecords<CarUnlockConfigItem>(carTable, "CarUnlockConfig");
  TableReader::RequireRows(carTable, "CarUnlockConfig", carRows.size());
  for (size_t i = 0; i < carRows.size(); ++i) {
    TableReader::RequireNotNegative(carTable, i, "CarID", carRows[i].CarID);
    TableReader::RequireNotNegative(carTable, i, "UnlockGold", carRows[i].UnlockGold);
  }
  std::map<int, CarUnlockConfigItem> cars;
  for (CarUnlockConfigItem& car : carRows) {
    // Tested before the store is touched, so a repeated row never writes an unlock key.
    if (cars.count(car.CarID)) {
      throw ConfigException("CarUnlockConfig配置表中出现重复ID" + std::to_string(car.CarID) + ",请检查");
    }
    std::string key = CarUnlockKey(car.CarID);
    // A free car also gets its unlock written to the store, so code that reads only the key finds
    // it owned. A priced car counts as unlocked only when the store holds 1, whatever Unlock says
    // in the table.
    if (car.UnlockGold == 0) {
      car.Unlock = true;
      PlayerPrefs::SetInt(key, 1);
    } else {
      car.Unlock = PlayerPrefs::GetInt(key, 0) == 1;
    }
    int id = car.CarID;
    cars.emplace(id, std::move(car));
  }

  // Past this point no table is read or checked any more; the finished locals just replace the
  // members.
  _onlineRewardDatas = std::move(online);
  _timingsRewardDatas = std::move(timings);
  _levelBaoxiangDatas = std::move(levelChests);
  _allLevelDict = std::move(levels);
  // Fits an int, since the level loop rejects larger sums.
  _totalMascotCount = totalMascots;
  _allEndessLevelDict = std::move(endless);
  _bossLvDataByIndex = std::move(bossRoot);
  _bossLvData = std::move(bosses);
  _allMascotGatherLevelBaoXiangDict = std::move(gathering);
  _allCarUnlockDict = std::move(cars);
  _initialized = true;
}

int GameDataManager::CurLevelGatherMaxMascot() const {
  const LevelBaoXiangInfo* step = GetCurLevelMascotBaoXiangInfo();
  return step ? step->MascotCount : -1;
}

const LevelBaoXiangInfo* GameDataManager::GetCurLevelMascotBaoXiangInfo() const {
  int step = GetCurGatherMascotBaoXiangLevel();
  // Steps count from 0, so with 5 steps a stored value of 5 means that all are claimed. As the
  // steps have no gaps, the lookup below can then miss only for a negative stored value.
  if (step >= static_cast<int>(_allMascotGatherLevelBaoXiangDict.size())) return nullptr;
  auto found = _allMascotGatherLevelBaoXiangDict.find(step);
  if (found == _allMascotGatherLevelBaoXiangDict.end()) {
    throw std::out_of_range("MascotGatherRewardConfig配置表中未找到Level为" + std::to_string(step) +
                            "的收集奖励,请检查");
  }
  // Points into the member map, which is filled once by Init, so callers may hold it without
  // owning it.
  return &found->second;
}

int GameDataManager::GetCurGatherMascotBaoXiangLevel() const {
  return PlayerPrefs::GetInt(Consts::GatherMascotBaoXiang, 0);
}

int GameDataManager::GetCurGatherMascotCount() const { return PlayerPrefs::GetInt(Consts::CurGatherMascotCount, 0); }

// Advances the step without a cap: going one past the last step is how the chest becomes finished.
// The gathered total is not reduced, because each MascotCount is compared with a running total.
void GameDataManager::GatherMascotBaoXiangUpgrade() {
  PlayerPrefs::SetInt(Consts::GatherMascotBaoXiang, GetCurGatherMascotBaoXiangLevel() + 1);
}

void GameDataManager::UpdateLevelGatherMascotCount(int level, int curMascotCount) {
  std::string key = LevelMascotCountKey(level);
  int best = PlayerPrefs::GetInt(key, 0);
  // An equal result passes and adds a gain of 0. With a best of 3, a result of 5 raises the total
  // by 2, a second 5 by nothing, and a 4 returns here.
  if (curMascotCount < best) return;
  // Looked up before anything is written, so an unknown level throws with the store and the record
  // unchanged.
  auto found = _allLevelDict.find(level);
  if (found == _allLevelDict.end()) {
    throw std::out_of_range("LevelConfig配置表中未找到ID为" + std::to_string(level) + "的关卡,请检查");
  }
  found->second.LevelCurrentMascotCount = curMascotCount;
  PlayerPrefs::SetInt(key, curMascotCount);
  // Uses the best read before the key was overwritten; reading it again here would make the gain
  // 0.
  PlayerPrefs::SetInt(Consts::CurGatherMascotCount, GetCurGatherMascotCount() + (curMascotCount - best));
}

std::pair<GameDataManager::RankingList, int> GameDataManager::GetRankingData(int level,
                                                                             const std::vector<double>& defaultTime,
                                                                             const std::vector<int>& defaultFlagIndex,
                                                                             bool isEndless) const {
  // The loop below indexes both lists with i, so the flags must reach at least as far as the
  // times; extra flags are ignored.
  if (defaultFlagIndex.size() < defaultTime.size()) {
    throw std::out_of_range("关卡" + std::to_string(level) + "的RankingPlayerFlag比LevelRankingList短,请检查配置表");
  }
  int selfIndex = PlayerPrefs::GetInt(SelfIndexKey(level, isEndless), -1);
  RankingList list;
  list.reserve(defaultTime.size());
  // The defaults fix the length of the list, so stored entries beyond it are not read. Time and
  // flag fall back separately, each to its own configured value, and the time is narrowed to the
  // float that the store holds.
  for (size_t i = 0; i < defaultTime.size(); ++i) {
    float time = PlayerPrefs::GetFloat(TimeKey(i, level, isEndless), static_cast<float>(defaultTime[i]));
    int flag = PlayerPrefs::GetInt(FlagKey(i, level, isEndless), defaultFlagIndex[i]);
    list.emplace_back(time, flag);
  }
  return {std::move(list), selfIndex};
}

// Writes the entries in the order given, without sorting. Slots past the end of a shorter list
// keep their earlier values, so the list should have as many entries as the defaults passed to
// GetRankingData.
void GameDataManager::SaveRankingData(int level, const RankingList& rankData, int selfIndex, bool isEndless) {
  for (size_t i = 0; i < rankData.size(); ++i) {
    PlayerPrefs::SetFloat(TimeKey(i, level, isEndless), rankData[i].first);
    PlayerPrefs::SetInt(FlagKey(i, level, isEndless), rankData[i].second);
  }
  PlayerPrefs::SetInt(SelfIndexKey(level, isEndless), selfIndex);
}

}  // namespace GameCode
