/*
 * Checks how PlayerCarDataManager turns a JSON car table and the part levels stored in PlayerPrefs
 * into stats, prices and errors. A test writes a table into scratch assets, builds a manager,
 * which loads it in its constructor, then sets levels straight in PlayerPrefs and asks the getters
 * again. The stored levels are state shared by the manager and the test, so the fixture clears
 * them around each test. The first test uses the real table; the others use small tables whose
 * numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config/ConfigException.h"
#include "config/PlayerCarDataManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"

using Engine::PlayerPrefs;
using GameCode::ConfigException;
using GameCode::PlayerCarDataManager;
using CDE = GameCode::CarDataException;

namespace {

// Builds one engine row whose numbers follow from its level, so a result shows which row it came
// from. Level 3 gives forward speed 300, backward speed -150 and price 30. The minus sign is part
// of the text, so the level has to be positive for the JSON to parse.
std::string EngineRow(int level) {
  return R"({"Level": )" + std::to_string(level) + R"(, "MaxForwardMotorSpeed": )" + std::to_string(100 * level) +
         R"(, "MaxBackMotorSpeed": -)" + std::to_string(50 * level) + R"(, "GoldConsumption": )" +
         std::to_string(10 * level) + "}";
}

// Car 1 comes first, car 0's engine rows are out of order, and the parts have 5, 3, 3
// and 2 levels.
const std::string kSmallCars = R"({"AllPlayerCarData": [
  {"CarID": 1, "CarWeight": 1.1, "DamageReduction_CarHead": 0.4, "DamageReduction_CarTop": 0.9,
   "DamageReduction_CarTail": 0.5,
   "Level_Engine": [)" + EngineRow(1) + "," + EngineRow(2) + R"(],
   "Level_Hang": [{"Level": 1, "HP": 700, "GoldConsumption": 30}],
   "Level_Body": [{"Level": 1, "PerFrameTurnAngle_FloatAir": 3.0}],
   "Level_Turbine": [{"Level": 1, "NitrogenMaxTroque": 0.8}]},
  {"CarID": 0, "CarName": "Tumbler", "CarWeight": 1.5, "DamageReduction_CarHead": 0.5,
   "DamageReduction_CarTop": 1.0, "DamageReduction_CarTail": 0.6,
   "Level_Engine": [)" + EngineRow(3) + "," + EngineRow(1) + "," + EngineRow(2) + "," + EngineRow(5) + "," +
                              EngineRow(4) + R"(],
   "Level_Hang": [{"Level": 1, "HP": 1000, "GoldConsumption": 20}, {"Level": 2, "HP": 1150, "GoldConsumption": 40},
                  {"Level": 3, "HP": 1300, "GoldConsumption": 60}],
   "Level_Body": [{"Level": 1, "PerFrameTurnAngle_SingleWheel": 1.0, "GoldConsumption": 15},
                  {"Level": 2, "PerFrameTurnAngle_SingleWheel": 1.5, "GoldConsumption": 25},
                  {"Level": 3, "PerFrameTurnAngle_SingleWheel": 2.0, "GoldConsumption": 35}],
   "Level_Turbine": [{"Level": 1, "NitrogenMaxTroque": 0.9, "NitrogenDurationTime": 2.0, "GoldConsumption": 12},
                     {"Level": 2, "NitrogenMaxTroque": 1.0, "NitrogenDurationTime": 2.5, "GoldConsumption": 0}]}
]})";

// One car with a single level-1 row per part, `part` replaced by `rows`.
std::string OneCarWith(const std::string& part, const std::string& rows) {
  // `rows` must be a complete JSON array, brackets included, as it is pasted in unchanged. The
  // part name has to match one of the four keys below exactly; with any other name the car keeps
  // its four default rows and the case under test disappears.
  std::string car = R"({"CarID": 0)";
  for (const char* name : {"Level_Engine", "Level_Hang", "Level_Body", "Level_Turbine"})
    car += std::string(R"(, ")") + name + R"(": )" + (name == part ? rows : R"([{"Level": 1}])");
  return R"({"AllPlayerCarData": [)" + car + "}]}";
}

// Gives each test empty stored levels and helpers to supply its own table and levels. Tests that
// call UseCars do so before building a manager, because the constructor reads the table.
class PlayerCarDataManagerTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    // The base fixture is set up before the preferences are touched, and TearDown clears them
    // before the base is taken down. A level left over from another test would make the getters
    // read a different row.
    EngineTest::SetUp();
    PlayerPrefs::DeleteAll();
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    EngineTest::TearDown();
  }
  void UseCars(const std::string& text) {
    WriteFile("Config/Json/AllPlayerDataConfig.json", text);
    UseScratchAssets();
  }
  // Writes a level behind the manager's back, with no check against the table, so tests can also
  // store levels that have no row. The key is the prefix followed by the car id, as in
  // PlayerCar_Engine_Levle_ID_0, and the spelling "Levle" is part of it.
  static void SetLevel(const char* prefix, int car, int level) {
    PlayerPrefs::SetInt(std::string(prefix) + std::to_string(car), level);
  }
};

// Returns the text of an exception of type E or of a type derived from it. Any other exception
// passes through and fails the test, so a comparison checks both type and message. If nothing is
// thrown, the fixed text returned cannot equal an expected message.
template <class E>
std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const E& e) {
    return e.what();
  }
  return "(nothing thrown)";
}

// No table is written here, so the manager loads the one the fixture provides. With the
// preferences empty, a part without a stored level counts as level 1.
TEST_F(PlayerCarDataManagerTest, RealTableGivesEveryCarTenLevelsAndLevelOneStatsByDefault) {
  PlayerCarDataManager cars;
  for (int id = 0; id < 4; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(cars.Get_MaxLevel_Engine(id), 10);
    EXPECT_EQ(cars.Get_MaxLevel_Hang(id), 10);
    EXPECT_EQ(cars.Get_MaxLevel_Body(id), 10);
    EXPECT_EQ(cars.Get_MaxLevel_Turbine(id), 10);
    EXPECT_EQ(cars.Get_Levle_Engine(id), 1);
    EXPECT_EQ(cars.Get_Level_Turbine(id), 1);
    EXPECT_GT(cars.Get_Engine_GoldConsumption(id), 0);
  }
  // The starter at level 1, as the designer's notes describe it.
  EXPECT_DOUBLE_EQ(cars.Get_Engine_MaxForwardMotorSpeed(0), 1500.0);
  EXPECT_DOUBLE_EQ(cars.Get_Engine_MaxForwardDrivingForce(0), 6.0);
  EXPECT_EQ(cars.Get_Hp(0), 1000);
  EXPECT_DOUBLE_EQ(cars.Get_NitrogenMaxTroque(0), 0.9);
  EXPECT_DOUBLE_EQ(cars.Get_CarWeight(0), 1.5);
  EXPECT_EQ(cars.Get_Engine_GoldConsumption(0), 200);
}

// One manager serves the whole test: its answers must change after SetLevel without a reload, so a
// getter may not keep a level it read earlier.
TEST_F(PlayerCarDataManagerTest, StatsFollowTheStoredPartLevelOnEveryCall) {
  UseCars(kSmallCars);
  PlayerCarDataManager cars;
  EXPECT_DOUBLE_EQ(cars.Get_Engine_MaxForwardMotorSpeed(0), 100.0);
  EXPECT_DOUBLE_EQ(cars.Get_Engine_MaxBackMotorSpeed(0), -50.0);
  EXPECT_EQ(cars.Get_Hp(0), 1000);
  EXPECT_DOUBLE_EQ(cars.Get_PerFrameTurnAngle_SingleWheel(0), 1.0);
  EXPECT_DOUBLE_EQ(cars.Get_NitrogenDurationTime(0), 2.0);

  // Car 0's engine rows are listed as 3, 1, 2, 5, 4. Level 4 must give 400; taking the fourth row
  // by position would give 500.
  SetLevel("PlayerCar_Engine_Levle_ID_", 0, 4);
  SetLevel("PlayerCar_Hang_Levle_ID_", 0, 3);
  EXPECT_DOUBLE_EQ(cars.Get_Engine_MaxForwardMotorSpeed(0), 400.0);
  EXPECT_EQ(cars.Get_Hp(0), 1300);
  // Car 1's parts are untouched by car 0's levels.
  EXPECT_DOUBLE_EQ(cars.Get_Engine_MaxForwardMotorSpeed(1), 100.0);
  EXPECT_EQ(cars.Get_Hp(1), 700);

  // An upgrade adds one to the stored level: engine 4 to 5, suspension 3 to 4, and body and
  // turbine from the default 1 to 2. The suspension has only three rows, so this also shows that
  // the upgrade does not stop at the maximum. Upgrade_Hand is the call that raises the Hang level.
  cars.Upgrade_Engine(0);
  cars.Upgrade_Hand(0);
  cars.Upgrade_Body(0);
  cars.Upgrade_Turbine(0);
  EXPECT_EQ(cars.Get_Levle_Engine(0), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCar_Hang_Levle_ID_0"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCar_Body_Levle_ID_0"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCar_Turbine_Levle_ID_0"), 2);
}

TEST_F(PlayerCarDataManagerTest, EachPartHasItsOwnMaximumPriceAndRows) {
  UseCars(kSmallCars);
  PlayerCarDataManager cars;
  EXPECT_EQ(cars.Get_MaxLevel_Engine(0), 5);
  EXPECT_EQ(cars.Get_MaxLevel_Hang(0), 3);
  EXPECT_EQ(cars.Get_MaxLevel_Body(0), 3);
  EXPECT_EQ(cars.Get_MaxLevel_Turbine(0), 2);

  // Engine below its maximum, suspension at its own.
  SetLevel("PlayerCar_Engine_Levle_ID_", 0, 2);
  SetLevel("PlayerCar_Hang_Levle_ID_", 0, 3);
  EXPECT_TRUE(cars.CanUpgrade_Engine(0));
  // The price of leaving level 2 stands in row 2, 10 * 2 = 20; the next row's price would be 30.
  EXPECT_EQ(cars.Get_Engine_GoldConsumption(0), 20);
  auto engine = cars.Get_Engine_CurLevelAndNextLevelData(0);
  EXPECT_TRUE(engine.hasNext);
  ASSERT_NE(engine.curLevel, nullptr);
  ASSERT_NE(engine.nextLevel, nullptr);
  EXPECT_EQ(engine.curLevel->Level, 2);
  EXPECT_EQ(engine.nextLevel->Level, 3);

  EXPECT_FALSE(cars.CanUpgrade_Hang(0));
  // Row 3 does hold a price of 60, but at the maximum there is nothing to buy, so -1 is returned
  // instead.
  EXPECT_EQ(cars.Get_Hang_GoldConsumption(0), -1);
  auto hang = cars.Get_Hang_CurLevelAndNextLevelData(0);
  EXPECT_FALSE(hang.hasNext);
  ASSERT_NE(hang.curLevel, nullptr);
  EXPECT_EQ(hang.curLevel->HP, 1300);
  EXPECT_EQ(hang.nextLevel, nullptr);

  // Engine at its maximum.
  SetLevel("PlayerCar_Engine_Levle_ID_", 0, 5);
  EXPECT_FALSE(cars.CanUpgrade_Engine(0));
  EXPECT_EQ(cars.Get_Engine_GoldConsumption(0), -1);
  engine = cars.Get_Engine_CurLevelAndNextLevelData(0);
  EXPECT_FALSE(engine.hasNext);
  EXPECT_EQ(engine.curLevel->Level, 5);
  EXPECT_EQ(engine.nextLevel, nullptr);

  // Below the maximum the price is the current row's.
  EXPECT_EQ(cars.Get_Turbine_GoldConsumption(0), 12);
  EXPECT_EQ(cars.Get_Body_GoldConsumption(0), 15);
}

// A level above the last row gets three different answers: stat getters throw the part's typed
// error, the price getter logs and returns -1, and the current-and-next lookup throws
// std::out_of_range.
TEST_F(PlayerCarDataManagerTest, UpgradePastTheLastRowIsStoredAndThenReportedByEveryGetter) {
  UseCars(kSmallCars);
  PlayerCarDataManager cars;
  SetLevel("PlayerCar_Body_Levle_ID_", 0, 3);
  cars.Upgrade_Body(0);
  EXPECT_EQ(cars.Get_Levle_Body(0), 4);
  EXPECT_EQ(MessageOf<CDE::NotFindCar_BodyLevelDataException>([&] { cars.Get_PerFrameTurnAngle_Unusual(0); }),
            "获取车辆车身数据失败, 未在车辆id为0的数据中找到 车身等级为:4时的数据,请检查配置表");
  TestSupport::LogCapture log;
  // A part at its maximum also costs -1, so the test checks the logged line as well, which names
  // the missing level. The capture has to exist before this call.
  EXPECT_EQ(cars.Get_Body_GoldConsumption(0), -1);
  EXPECT_TRUE(log.Contains("未在配置表中找到等级为4的升级数据,请检查"));
  EXPECT_THROW(cars.Get_Body_CurLevelAndNextLevelData(0), std::out_of_range);
}

// Level 9 lies beyond all of car 1's rows, which number two for the engine and one for each other
// part. One getter per part shows that the error type and wording follow the part, while the
// message carries the car id and the stored level.
TEST_F(PlayerCarDataManagerTest, MissingPartLevelsRaiseThePartsTypedErrors) {
  UseCars(kSmallCars);
  PlayerCarDataManager cars;
  for (const char* prefix : {"PlayerCar_Engine_Levle_ID_", "PlayerCar_Hang_Levle_ID_", "PlayerCar_Body_Levle_ID_",
                             "PlayerCar_Turbine_Levle_ID_"})
    SetLevel(prefix, 1, 9);
  EXPECT_EQ(MessageOf<CDE::NotFindCar_EngineLevelDataException>([&] { cars.Get_Engine_PerFrameBackBrakingForce(1); }),
            "获取车辆引擎数据失败, 未在车辆id为1的数据中找到 引擎等级为:9时的数据,请检查配置表");
  EXPECT_EQ(MessageOf<CDE::NotFindCar_HangLevelDataException>([&] { cars.Get_FloatAirUpwardForce(1); }),
            "获取车辆悬挂数据失败, 未在车辆id为1的数据中找到 悬挂等级为:9时的数据,请检查配置表");
  EXPECT_EQ(MessageOf<CDE::NotFindCar_BodyLevelDataException>([&] { cars.Get_PerFrameTurnAngle_FloatAir(1); }),
            "获取车辆车身数据失败, 未在车辆id为1的数据中找到 车身等级为:9时的数据,请检查配置表");
  EXPECT_EQ(MessageOf<CDE::NotFindCar_TurbineLevelDataException>([&] { cars.Get_NitrogenMaxTroque(1); }),
            "获取车辆涡轮数据失败, 未在车辆id为1的数据中找到 涡轮等级为:9时的数据,请检查配置表");
  // All of them are car data errors.
  EXPECT_THROW(cars.Get_Hp(1), CDE::CarDataExceptionBase);
}

// The error for an unknown id depends on the operation. Stat getters and the engine and turbine
// prices report the missing car, the body price and the damage factors have wordings of their own,
// and the level lookups throw std::out_of_range. Callers that catch these errors depend on the
// differences.
TEST_F(PlayerCarDataManagerTest, UnknownCarsRaiseTheErrorOfEachOperation) {
  UseCars(kSmallCars);
  PlayerCarDataManager cars;
  const std::string notFound = "获取车辆数据失败, 未找到id为7的车辆数据";
  EXPECT_EQ(MessageOf<CDE::NotFindCarIDException>([&] { cars.Get_Engine_MaxForwardMotorSpeed(7); }), notFound);
  EXPECT_EQ(MessageOf<CDE::NotFindCarIDException>([&] { cars.Get_Hp(7); }), notFound);
  EXPECT_EQ(MessageOf<CDE::NotFindCarIDException>([&] { cars.Get_CarWeight(7); }), notFound);
  EXPECT_EQ(MessageOf<CDE::NotFindCarIDException>([&] { cars.GetPlayerCarDataByID(7); }), notFound);
  EXPECT_EQ(MessageOf<CDE::NotFindCarIDException>([&] { cars.Get_Engine_GoldConsumption(7); }), notFound);
  EXPECT_EQ(MessageOf<CDE::NotFindCarIDException>([&] { cars.Get_Turbine_GoldConsumption(7); }), notFound);
  EXPECT_EQ(MessageOf<std::runtime_error>([&] { cars.Get_Body_GoldConsumption(7); }),
            "获取车辆升级数据失败, 未找到id为7的车辆数据");
  EXPECT_EQ(MessageOf<std::runtime_error>([&] { cars.Get_DamageReduction_CarHead(7); }),
            "未找到车头减伤系数,请检查配置表");
  EXPECT_EQ(MessageOf<std::runtime_error>([&] { cars.Get_DamageReduction_CarTop(7); }),
            "未找到车顶减伤系数,请检查配置表");
  EXPECT_EQ(MessageOf<std::runtime_error>([&] { cars.Get_DamageReduction_CarTail(7); }),
            "未找到车尾减伤系数,请检查配置表");
  EXPECT_THROW(cars.Get_MaxLevel_Engine(7), std::out_of_range);
  EXPECT_THROW(cars.CanUpgrade_Turbine(7), std::out_of_range);
  EXPECT_THROW(cars.Get_Hang_CurLevelAndNextLevelData(7), std::out_of_range);
  // A known car still gets its own factor from the same manager after all those failures.
  EXPECT_DOUBLE_EQ(cars.Get_DamageReduction_CarTop(1), 0.9);
}

TEST_F(PlayerCarDataManagerTest, BrokenCarTablesStopTheLoadWithAMessage) {
  struct Case {
    const char* name;
    std::string text;  // empty: no file
    std::string message;
    // True when the whole message must equal `message`; otherwise it only has to contain it.
    bool exact;
  };
  // Some limits in numbers: two part rows must have levels 1 to 2, so rows 1 and 3 fail on the 3.
  // The price 2147483648 is one more than a 32-bit int can hold, and the id 4294967295 would turn
  // into -1 if it were cut to 32 bits.
  const Case cases[] = {
      {"duplicate car id", R"({"AllPlayerCarData": [{"CarID": 0}, {"CarID": 1}, {"CarID": 1}]})",
       "车辆id:1出现重复 请检查玩家车辆数据配置表", true},
      {"gap in the car ids", R"({"AllPlayerCarData": [{"CarID": 0}, {"CarID": 2}]})",
       "玩家车辆数据配置表中缺少id为1的车辆", false},
      {"duplicate part level", R"({"AllPlayerCarData": [{"CarID": 0, "Level_Turbine": [{"Level": 1}, {"Level": 1}]}]})",
       "车辆id为0的涡轮数据中出现重复等级1", false},
      {"malformed JSON", R"({"AllPlayerCarData": [{"CarID": 0})", "Config/Json/AllPlayerDataConfig", false},
      {"missing file", "", "未找到配置表Config/Json/AllPlayerDataConfig", false},
      {"rows that are not a list", R"({"AllPlayerCarData": [{"CarID": 0, "Level_Hang": 5}]})",
       "Config/Json/AllPlayerDataConfig", false},
      // Tables that parse but cannot work: each names the table, the row and the field.
      {"no cars", R"({"AllPlayerCarData": []})", "配置表Config/Json/AllPlayerDataConfig的AllPlayerCarData数组为空", false},
      {"car without part rows", R"({"AllPlayerCarData": [{"CarID": 0, "CarWeight": 2.0}]})",
       "配置表Config/Json/AllPlayerDataConfig的第0条数据的Level_Engine有误: 没有任何等级的数据", false},
      {"part rows starting above level 1", OneCarWith("Level_Hang", R"([{"Level": 2}, {"Level": 3}])"),
       "第0条数据的Level_Hang.Level有误", false},
      {"gap in the part levels", OneCarWith("Level_Body", R"([{"Level": 1}, {"Level": 3}])"),
       "第0条数据的Level_Body.Level有误: 3不在1到2之间", false},
      {"negative upgrade price", OneCarWith("Level_Turbine", R"([{"Level": 1, "GoldConsumption": -40}])"),
       "第0条数据的Level_Turbine(等级1).GoldConsumption有误: -40不能为负数", false},
      {"price beyond int32", OneCarWith("Level_Engine", R"([{"Level": 1, "GoldConsumption": 2147483648}])"),
       "第0条数据有误: Level_Engine.GoldConsumption = 2147483648超出范围", false},
      {"car id that would wrap negative", R"({"AllPlayerCarData": [{"CarID": 4294967295}]})",
       "第0条数据有误: CarID = 4294967295超出范围", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one scratch folder, so the previous table is removed first; otherwise the
    // missing-file case would find the one written before it.
    std::filesystem::remove_all(scratch() / "Config");
    if (c.text.empty())
      UseScratchAssets();
    else
      UseCars(c.text);
    try {
      // Construction alone must throw, before any getter is called. Only ConfigException is
      // caught, so an error of an unrelated type escapes and fails the test.
      PlayerCarDataManager cars;
      ADD_FAILURE() << "the broken table loaded";
    } catch (const ConfigException& e) {
      if (c.exact)
        EXPECT_EQ(std::string(e.what()), c.message);
      else
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Here each part has a single row, so level 1 is already the maximum. The stored levels then jump
// several steps past it, as could happen when a table has fewer rows than a saved level, and must
// be reported as missing, not pulled back to the last row.
TEST_F(PlayerCarDataManagerTest, StoredLevelsBeyondTheRowsReportMissingLevels) {
  UseCars(OneCarWith("Level_Hang", R"([{"Level": 1}])"));
  PlayerCarDataManager cars;
  EXPECT_EQ(cars.Get_MaxLevel_Engine(0), 1);
  EXPECT_FALSE(cars.CanUpgrade_Engine(0));
  SetLevel("PlayerCar_Engine_Levle_ID_", 0, 4);
  SetLevel("PlayerCar_Hang_Levle_ID_", 0, 3);
  EXPECT_THROW(cars.Get_Engine_MaxForwardDrivingForce(0), CDE::NotFindCar_EngineLevelDataException);
  TestSupport::LogCapture log;
  EXPECT_EQ(cars.Get_Hang_GoldConsumption(0), -1);
  EXPECT_TRUE(log.Contains("未在配置表中找到等级为3的升级数据,请检查"));
}

}  // namespace
