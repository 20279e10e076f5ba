/*
 * Checks how the design tables are loaded, combined with the player's stored progress, and updated
 * while playing. Tests use either the shipped tables or a small set written to a scratch folder,
 * in which one table can be swapped for a broken one. Stored values have to be in PlayerPrefs
 * before Init, because Init merges them into the loaded records; later updates are checked both in
 * the records and in the store. The manager is a single shared instance and the store outlives it,
 * so both are cleared around each test. Broken tables must raise ConfigException and leave the
 * manager empty.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "config/ConfigException.h"
#include "config/GameDataManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"

using Engine::PlayerPrefs;
using GameCode::ConfigException;
using GameCode::GameDataManager;

namespace {

// A small valid set of the eight tables; a test replaces one to break it.
const std::map<std::string, std::string> kSmallTables = {
    {"LevelConfig", R"({"LevelInfos": [
        {"LevelID": 0, "LevelName": "Level_01", "LevelRankingList": [20.0, 30.0], "RankingPlayerFlag": [4, 2],
         "DeductBloodEverySecond": 2, "LevelCurrentMascotCount": 9, "LevelMaxMascotCount": 3},
        {"LevelID": 1, "LevelName": "Level_02", "LevelMaxMascotCount": 4},
        {"LevelID": 3, "LevelName": "Level_04", "LevelMaxMascotCount": 6},
        {"LevelID": 2, "LevelName": "Level_03"}]})"},
    {"EndlessLevlelConfig", R"({"EndlessInfos": [{"LevelID": 0, "LevelName": "Endless_01", "UnlockLevel": 5}]})"},
    {"BossConfig", R"({"BossLevelCfg": [{"bossLvName": "Level_04", "bossSpeed": 5.5, "bossMass": 8,
        "Attack": [{"triggertime": 8, "startPoint": 86, "endPoint": 126, "mass": 1, "harmVal": 40}]}]})"},
    {"MascotGatherRewardConfig", R"({"MascotGatherRewardInfos": [
        {"Level": 0, "MascotCount": 5, "AwardGold": 100},
        {"Level": 1, "MascotCount": 9, "AwardGold": 200},
        {"Level": 2, "MascotCount": 13, "AwardGold": 300}]})"},
    {"CarUnlockConfig", R"({"CarUnlockConfig": [
        {"CarID": 0, "Unlock": false, "CarName": "A", "UnlockGold": 0},
        {"CarID": 1, "Unlock": true, "CarName": "B", "UnlockGold": 500}]})"},
    {"OnlineRewardConfig", R"({"OnlineReward": [{"Time": 60, "RewardGold": 100, "RewardDiamond": 0}]})"},
    {"TimingReceiveConfig", R"({"Timings": [{"StartHour": 7, "EndHour": 10, "Gold": 300, "Diamond": 5}]})"},
    {"LevelBaoxiang", R"({"LevelBaoxiang": [{"CD": 300, "Lv": 1, "Gold": 300, "Diamond": 0}]})"},
};

// The manager and the player's store are both global, so one test's progress would leak into the
// next without the clearing on both sides.
class GameDataManagerTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PlayerPrefs::DeleteAll();
    // Only drops the old instance. The next Tables() call makes a new one, which stays empty until
    // Init.
    GameDataManager::DestroyInstance();
  }
  void TearDown() override {
    // The instance and the store are dealt with before the base class takes the engine down, the
    // reverse of the order in SetUp.
    GameDataManager::DestroyInstance();
    PlayerPrefs::DeleteAll();
    EngineTest::TearDown();
  }

  // The small tables, with `replaced` swapped in (an empty text removes the file).
  void UseSmallTables(const std::map<std::string, std::string>& replaced = {}) {
    // Iterates over copies, so swapping in a text leaves the shared small set as it was.
    for (auto [name, text] : kSmallTables) {
      if (auto it = replaced.find(name); it != replaced.end()) text = it->second;
      // An empty text merely skips the write. A file left by an earlier call in the same test
      // stays, so a test that needs it gone has to delete it.
      if (!text.empty()) WriteFile("Config/Json/" + name + ".json", text);
    }
    // Comes after the files are written, so the switched asset root already holds the whole set.
    UseScratchAssets();
  }

  // Fetches the instance each time; a reference kept across DestroyInstance would point at a dead
  // object.
  static GameDataManager& Tables() { return *GameDataManager::GetInstance(); }
};

TEST_F(GameDataManagerTest, RealTablesLoadWithTheirDerivedValues) {
  // No scratch assets are chosen here, so Init reads the shipped tables.
  Tables().Init();
  ASSERT_TRUE(Tables().IsInitialized());
  EXPECT_EQ(Tables().AllLevelDict().size(), 70u);
  // Ids count from 0 and names from 1, so the last of 70 levels is id 69 and "Level_70".
  EXPECT_EQ(Tables().AllLevelDict().at(69).LevelName, "Level_70");
  EXPECT_EQ(Tables().TotalMascotCount(), 525);
  EXPECT_EQ(Tables().AllEndessLevelDict().size(), 3u);
  EXPECT_EQ(Tables().BossLvData().size(), 7u);
  EXPECT_EQ(Tables().BossLvData().count("Level_10"), 1u);
  // The boss records are reachable both by level name and in list form, and the two have to agree
  // in number.
  EXPECT_EQ(Tables().BossLvDataByIndex().BossLevelCfg.size(), 7u);
  EXPECT_EQ(Tables().AllMascotGatherLevelBaoXiangDict().size(), 13u);
  EXPECT_EQ(Tables().AllCarUnlockDict().size(), 4u);
  EXPECT_EQ(Tables().OnlineRewardDatas().OnlineReward.size(), 9u);
  EXPECT_EQ(Tables().TimingsRewardDatas().Timings.size(), 4u);
  EXPECT_EQ(Tables().LevelBaoxiangDatas().LevelBaoxiang.size(), 3u);
  // Stays null even after a successful Init, so callers cannot count on it.
  EXPECT_EQ(Tables().AllBossLevelDict(), nullptr);
  // Every level's ranking has a flag per entry, or the result screens could not use it.
  for (const auto& [id, level] : Tables().AllLevelDict())
    EXPECT_GE(level.RankingPlayerFlag.size(), level.LevelRankingList.size()) << "level " << id;
}

TEST_F(GameDataManagerTest, CarUnlocksComeFromTheStoreAndFreeCarsAreUnlockedAndStored) {
  struct Case {
    int carId;
    // No value means the key is absent, which differs from a stored "locked".
    std::optional<int> stored;
    bool unlocked;
  };
  // Car 0 is free in the real table; the others cost gold.
  const Case cases[] = {{0, std::nullopt, true}, {1, 1, true}, {2, 2, false}, {3, std::nullopt, false}};
  for (const Case& c : cases)
    if (c.stored) PlayerPrefs::SetInt(GameDataManager::CarUnlockKey(c.carId), *c.stored);
  // Has to follow the writes above, since the unlock states are read from the store during Init.
  Tables().Init();
  for (const Case& c : cases) EXPECT_EQ(Tables().AllCarUnlockDict().at(c.carId).Unlock, c.unlocked) << c.carId;
  // Loading writes the free car's unlock back to the store, while car 3, which is locked and was
  // never stored, gets no key.
  EXPECT_EQ(PlayerPrefs::GetInt("Level_0_0_Unlock", 0), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Level_0_3_Unlock"));
}

TEST_F(GameDataManagerTest, TableValuesOfUnlockAndMascotCountAreReplacedAtLoad) {
  UseSmallTables();
  // Level 1 has no count in its table row, so the 2 checked below can only come from the store.
  PlayerPrefs::SetInt("Level_1_CurMascotCount", 2);
  Tables().Init();
  // The file says 9 and Unlock true; the store has nothing for level 0 and car 1.
  EXPECT_EQ(Tables().AllLevelDict().at(0).LevelCurrentMascotCount, 0);
  EXPECT_EQ(Tables().AllLevelDict().at(1).LevelCurrentMascotCount, 2);
  // Car 1 costs 500 and has no stored unlock, so the table's true is overruled. Car 0 is the
  // opposite: its row says false, but its price of 0 unlocks it.
  EXPECT_FALSE(Tables().AllCarUnlockDict().at(1).Unlock);
  EXPECT_TRUE(Tables().AllCarUnlockDict().at(0).Unlock);
  // The sum of the levels' maximum counts: 3 + 4 + 6, plus 0 for level 2, whose row leaves the
  // field out.
  EXPECT_EQ(Tables().TotalMascotCount(), 13);
  EXPECT_FLOAT_EQ(Tables().BossLvData().at("Level_04").bossSpeed, 5.5f);
  EXPECT_EQ(Tables().BossLvData().at("Level_04").Attack.at(0).harmVal, 40);
}

TEST_F(GameDataManagerTest, BestMascotCountsRaiseTheRunningTotalOnlyByTheirGain) {
  UseSmallTables();
  PlayerPrefs::SetInt("Level_3_CurMascotCount", 3);
  PlayerPrefs::SetInt("CurGatherMascotCount", 10);
  Tables().Init();

  // The level's best goes from 3 to 5, so the running total grows by the gain of 2, from 10 to 12,
  // and not by the full 5.
  Tables().UpdateLevelGatherMascotCount(3, 5);
  EXPECT_EQ(PlayerPrefs::GetInt("Level_3_CurMascotCount"), 5);
  EXPECT_EQ(Tables().GetCurGatherMascotCount(), 12);
  // The loaded record changes along with the store, so no second Init is needed to see the new
  // best.
  EXPECT_EQ(Tables().AllLevelDict().at(3).LevelCurrentMascotCount, 5);

  // Neither a lower result nor an equal one changes anything, so replaying a level cannot be used
  // to raise the total.
  Tables().UpdateLevelGatherMascotCount(3, 4);
  Tables().UpdateLevelGatherMascotCount(3, 5);
  EXPECT_EQ(PlayerPrefs::GetInt("Level_3_CurMascotCount"), 5);
  EXPECT_EQ(Tables().GetCurGatherMascotCount(), 12);

  // A level the table lacks is an error for the caller and stores nothing.
  EXPECT_THROW(Tables().UpdateLevelGatherMascotCount(7, 1), std::out_of_range);
  // The unknown level is detected before anything is written, so a failed call leaves both the
  // store and the total alone.
  EXPECT_FALSE(PlayerPrefs::HasKey("Level_7_CurMascotCount"));
  EXPECT_EQ(Tables().GetCurGatherMascotCount(), 12);
}

TEST_F(GameDataManagerTest, GatheringChestStepsEndAfterTheLast) {
  UseSmallTables();
  Tables().Init();
  // The small table has three steps, needing 5, 9 and 13 mascots. -1 marks that no step is left.
  const int expected[] = {5, 9, 13, -1};
  for (int step = 0; step < 4; ++step) {
    EXPECT_EQ(Tables().GetCurGatherMascotBaoXiangLevel(), step);
    EXPECT_EQ(Tables().CurLevelGatherMaxMascot(), expected[step]) << "step " << step;
    // The record is null exactly when the needed count is -1, so callers have to check it after
    // the last step.
    EXPECT_EQ(Tables().GetCurLevelMascotBaoXiangInfo() == nullptr, step == 3);
    Tables().GatherMascotBaoXiangUpgrade();
  }
  // The upgrade does not stop at the last step: four calls store 4 although the table ends at step
  // 2. Lookups past the end must therefore keep answering -1.
  EXPECT_EQ(PlayerPrefs::GetInt("ZhangJieBaoXiangLevel"), 4);
  EXPECT_EQ(Tables().CurLevelGatherMaxMascot(), -1);
}

TEST_F(GameDataManagerTest, RankingsDefaultToTheCompetitorsAndAreKeptPerLevelAndMode) {
  Tables().Init();
  const std::vector<double> times = {20.0, 30.0, 40.0};
  const std::vector<int> flags = {4, 2, 6};

  // With nothing stored, the list is built by pairing each time with the flag at the same
  // position, and -1 says the player is not in it.
  auto [fresh, freshSelf] = Tables().GetRankingData(2, times, flags, false);
  EXPECT_EQ(freshSelf, -1);
  EXPECT_EQ(fresh, (GameDataManager::RankingList{{20.f, 4}, {30.f, 2}, {40.f, 6}}));

  // The third argument is the player's own position in the list, here first with 18.5 s.
  Tables().SaveRankingData(2, {{18.5f, 7}, {20.f, 4}, {30.f, 2}}, 0, false);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("RankingTime_0_2"), 18.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("RankingFlagIndex_0_2"), 7);
  // The keys end in the place followed by the level, so this is the third entry of level 2.
  EXPECT_EQ(PlayerPrefs::GetInt("RankingFlagIndex_2_2"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("RankingDataIndex_2"), 0);

  auto [saved, savedSelf] = Tables().GetRankingData(2, times, flags, false);
  // The same competitors are passed as before, but a saved list takes precedence over them.
  EXPECT_EQ(savedSelf, 0);
  EXPECT_EQ(saved, (GameDataManager::RankingList{{18.5f, 7}, {20.f, 4}, {30.f, 2}}));

  // Level 12 and endless level 2 have keys of their own.
  auto [other, otherSelf] = Tables().GetRankingData(12, times, flags, false);
  // Saving level 2 must not show up under level 12, so the level number has to be matched whole.
  EXPECT_EQ(otherSelf, -1);
  EXPECT_EQ(other, fresh);
  auto [endless, endlessSelf] = Tables().GetRankingData(2, times, flags, true);
  EXPECT_EQ(endlessSelf, -1);
  EXPECT_EQ(endless, fresh);

  // Endless mode puts its own prefix before the same key pattern. The player's position is stored
  // as given: 1 is kept although the list has a single entry.
  Tables().SaveRankingData(1, {{900.f, 3}}, 1, true);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("EndlessRankingTime_0_1"), 900.f);
  EXPECT_EQ(PlayerPrefs::GetInt("EndlessRankingFlagIndex_0_1"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("EndlessRankingDataIndex_1"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("RankingDataIndex_1"));
}

TEST_F(GameDataManagerTest, RankingWithFewerFlagsThanTimesIsAnErrorNotAnOverrun) {
  Tables().Init();
  // Two times but one flag: the second time has no partner. Nothing is stored for level 0, so the
  // list has to be built from these arguments and the mismatch is reached.
  EXPECT_THROW(Tables().GetRankingData(0, {20.0, 30.0}, {1}, false), std::out_of_range);
}

TEST_F(GameDataManagerTest, BrokenTablesStopInitWithAMessageNamingTheProblem) {
  struct Case {
    const char* name;
    const char* table;
    std::string text;  // empty: the file is missing
    std::string message;
    // True compares the whole message; false looks for the text within it, for messages that carry
    // more detail.
    bool exact;
  };
  // Rows are numbered from 0 in the messages, and n rows must use ids 0 to n - 1. With ids 1 and
  // 2, row 0 passes because 1 is within 0 to 1, so row 1 is blamed for its 2. Two counts of
  // 2000000000 each fit an int, but their sum of 4000000000 exceeds 2147483647, so the second row
  // is reported. 4294967295 would become -1 in 32 bits, so it is refused before conversion.
  const Case cases[] = {
      {"duplicate car id", "CarUnlockConfig",
       R"({"CarUnlockConfig": [{"CarID": 1, "UnlockGold": 0}, {"CarID": 1, "UnlockGold": 5}]})",
       "CarUnlockConfig配置表中出现重复ID1,请检查", true},
      {"duplicate level id", "LevelConfig", R"({"LevelInfos": [{"LevelID": 4}, {"LevelID": 4}]})",
       "LevelConfig配置表中出现重复ID4,请检查", true},
      {"duplicate endless id", "EndlessLevlelConfig", R"({"EndlessInfos": [{"LevelID": 2}, {"LevelID": 2}]})",
       "EndlessLevlelConfig配置表中出现重复ID2,请检查", true},
      {"duplicate boss level", "BossConfig",
       R"({"BossLevelCfg": [{"bossLvName": "Level_10"}, {"bossLvName": "Level_10"}]})",
       "BossConfig配置表中出现重复关卡名Level_10,请检查", true},
      {"duplicate gathering step", "MascotGatherRewardConfig",
       R"({"MascotGatherRewardInfos": [{"Level": 0}, {"Level": 0}]})",
       "MascotGatherRewardConfig配置表中出现重复Level0,请检查", true},
      {"malformed JSON", "LevelConfig", R"({"LevelInfos": [{"LevelID": 0,}]})", "Config/Json/LevelConfig", false},
      {"missing file", "BossConfig", "", "未找到配置表Config/Json/BossConfig", false},
      {"missing root key", "OnlineRewardConfig", R"({"Online": []})", "缺少OnlineReward数组", false},
      {"root is not an object", "TimingReceiveConfig", "[1, 2]", "缺少Timings数组", false},
      {"record is not an object", "LevelBaoxiang", R"({"LevelBaoxiang": [3]})", "Config/Json/LevelBaoxiang", false},
      {"wrong value type", "LevelConfig", R"({"LevelInfos": [{"LevelID": "three"}]})", "Config/Json/LevelConfig",
       false},
      // Tables that parse but cannot work: each names the table, the row and the field.
      {"no levels", "LevelConfig", R"({"LevelInfos": []})", "配置表Config/Json/LevelConfig的LevelInfos数组为空", false},
      {"no cars", "CarUnlockConfig", R"({"CarUnlockConfig": []})",
       "配置表Config/Json/CarUnlockConfig的CarUnlockConfig数组为空", false},
      {"level ids with a gap", "LevelConfig", R"({"LevelInfos": [{"LevelID": 0}, {"LevelID": 2}]})",
       "配置表Config/Json/LevelConfig的第1条数据的LevelID有误: 2不在0到1之间", false},
      {"level ids not starting at 0", "LevelConfig", R"({"LevelInfos": [{"LevelID": 1}, {"LevelID": 2}]})",
       "配置表Config/Json/LevelConfig的第1条数据的LevelID有误: 2不在0到1之间", false},
      {"gathering steps with a gap", "MascotGatherRewardConfig",
       R"({"MascotGatherRewardInfos": [{"Level": 0}, {"Level": 1}, {"Level": 3}]})",
       "配置表Config/Json/MascotGatherRewardConfig的第2条数据的Level有误", false},
      {"negative car price", "CarUnlockConfig",
       R"({"CarUnlockConfig": [{"CarID": 0, "UnlockGold": 0}, {"CarID": 1, "UnlockGold": -500}]})",
       "配置表Config/Json/CarUnlockConfig的第1条数据的UnlockGold有误: -500不能为负数", false},
      {"negative online reward", "OnlineRewardConfig", R"({"OnlineReward": [{"Time": 60, "RewardGold": -100}]})",
       "配置表Config/Json/OnlineRewardConfig的第0条数据的RewardGold有误: -100不能为负数", false},
      {"negative mascot count", "LevelConfig", R"({"LevelInfos": [{"LevelID": 0, "LevelMaxMascotCount": -3}]})",
       "配置表Config/Json/LevelConfig的第0条数据的LevelMaxMascotCount有误: -3不能为负数", false},
      {"count of 2^31", "LevelConfig", R"({"LevelInfos": [{"LevelID": 0, "LevelMaxMascotCount": 2147483648}]})",
       "配置表Config/Json/LevelConfig的第0条数据有误: LevelMaxMascotCount = 2147483648超出范围", false},
      {"counts whose total overflows", "LevelConfig",
       R"({"LevelInfos": [{"LevelID": 0, "LevelMaxMascotCount": 2000000000},
                          {"LevelID": 1, "LevelMaxMascotCount": 2000000000}]})",
       "配置表Config/Json/LevelConfig的第1条数据的LevelMaxMascotCount有误", false},
      {"id that would wrap negative", "LevelConfig", R"({"LevelInfos": [{"LevelID": 4294967295}]})",
       "LevelID = 4294967295超出范围", false},
      {"nested a hundred thousand deep", "BossConfig",
       R"({"BossLevelCfg": [{"bossLvName": "Level_10", "Attack": )" + std::string(100000, '[') +
           std::string(100000, ']') + "}]}",
       "配置表Config/Json/BossConfig不是有效的JSON: nested deeper than 512 levels", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new manager, so that the emptiness checked at the end cannot be mixed up
    // with an earlier attempt.
    GameDataManager::DestroyInstance();
    // Writes the full set again with one table swapped, so the other seven are valid and the error
    // can only come from the swapped one.
    UseSmallTables({{c.table, c.text}});
    // UseSmallTables does not write a table with an empty text but does not delete one either, so
    // the missing file is made certain here.
    if (c.text.empty()) std::filesystem::remove(scratch() / "Config/Json" / (std::string(c.table) + ".json"));
    try {
      // The failure on the next line is reached only if Init returns normally. The handler takes
      // ConfigException alone, so an error of another type leaves the test body and fails the
      // test.
      Tables().Init();
      ADD_FAILURE() << "Init accepted the broken table";
    } catch (const ConfigException& e) {
      if (c.exact)
        EXPECT_EQ(std::string(e.what()), c.message);
      else
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // Nothing is half read: the manager stays empty and can be asked again.
    EXPECT_FALSE(Tables().IsInitialized());
    // This is still the instance whose Init threw. Tables read before the broken one must not
    // remain visible, or callers could work with half a configuration.
    EXPECT_TRUE(Tables().AllLevelDict().empty());
    EXPECT_TRUE(Tables().AllCarUnlockDict().empty());
    EXPECT_EQ(Tables().TotalMascotCount(), 0);
    // The next case writes its own tables.
    std::filesystem::remove_all(scratch() / "Config");
  }
}

}  // namespace
