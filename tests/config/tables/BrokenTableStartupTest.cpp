/*
 * Runs the real game executable as a child process on a private copy of the assets and checks how
 * it ends. A test damages the copy by replacing a table or deleting a file, starts the game for a
 * limited number of frames, then judges the exit status and the text on the error stream. A
 * damaged set has to end in a clean exit with status 3 and a message naming the problem, while the
 * untouched set has to end with 0. Running in a child keeps a crash or hang of the game from
 * taking the test program down with it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/game/profile/ChildProcess.h"

namespace {

// The executable is found through the build directory, so it must be built before these tests run;
// each test asserts that first.
const std::filesystem::path kGame = std::filesystem::path(TUMBLEROAD_BUILD_DIR) / "app/tumbleroad-run";

// A copy of the game's assets with one table replaced (an empty text deletes it).
class BrokenTableStartupTest : public ::testing::Test {
 protected:
  // Also called by hand between cases, so it wipes the directory before copying. The process id in
  // the name keeps test programs that run at the same time apart.
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("tumbleroad-broken-table-" + std::to_string(getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "data");
    std::filesystem::copy(TUMBLEROAD_SOURCE_ASSETS, root_ / "assets", std::filesystem::copy_options::recursive);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Takes the table's name without folder or extension. The temporary stream closes at the end of
  // its statement, so the text is fully on disk before the game starts.
  void Replace(const std::string& table, const std::string& text) {
    std::filesystem::path file = root_ / "assets/Config/Json" / (table + ".json");
    if (text.empty())
      std::filesystem::remove(file);
    else
      std::ofstream(file, std::ios::binary) << text;
  }
  // The frame count ends a healthy run by itself; the 30 seconds are for a game that hangs. Saved
  // data goes to a directory of the test's own, so a player's real data neither affects the run
  // nor is changed by it.
  TestProcess::Run RunGame() {
    return TestProcess::RunChild({kGame.string(), "--frames", "120", "--assets", (root_ / "assets").string(),
                                  "--data-dir", (root_ / "data").string()},
                                 std::chrono::seconds(30));
  }

  std::filesystem::path root_;
};

struct BrokenTable {
  const char* name;
  const char* table;
  const char* text;
  // Text looked for anywhere in the error stream, so the game may print more around it.
  const char* message;
};

// The order of the checks matters: an exit code can be read from the status only if the process
// exited by itself, so the asserts on starting and exiting come before WEXITSTATUS. A failed
// assert leaves this helper, and a loop over cases goes on with the next one.
void ExpectStartupStops(const TestProcess::Run& run, const BrokenTable& c) {
  ASSERT_TRUE(run.started) << run.err;
  EXPECT_FALSE(run.killed) << "the game hung on a broken table";
  ASSERT_TRUE(WIFEXITED(run.status)) << "the game crashed (status " << run.status << ")";
  EXPECT_EQ(WEXITSTATUS(run.status), 3) << "a start-up failure exits with 3";
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

// Enable once Game reads the design tables at start-up.
TEST_F(BrokenTableStartupTest, GameStopsWithTheTablesMessage) {
  ASSERT_TRUE(std::filesystem::exists(kGame)) << kGame;
  const BrokenTable cases[] = {
      {"duplicate car id", "CarUnlockConfig",
       R"({"CarUnlockConfig": [{"CarID": 0, "UnlockGold": 0}, {"CarID": 0, "UnlockGold": 10}]})",
       "CarUnlockConfig配置表中出现重复ID0,请检查"},
      {"duplicate level", "LevelConfig", R"({"LevelInfos": [{"LevelID": 7}, {"LevelID": 7}]})",
       "LevelConfig配置表中出现重复ID7,请检查"},
      {"malformed JSON", "BossConfig", R"({"BossLevelCfg": [)", "配置表Config/Json/BossConfig不是有效的JSON"},
      {"missing file", "OnlineRewardConfig", "", "未找到配置表Config/Json/OnlineRewardConfig,请检查"},
      {"no levels", "LevelConfig", R"({"LevelInfos": []})", "配置表Config/Json/LevelConfig的LevelInfos数组为空"},
      {"level ids with a gap", "LevelConfig", R"({"LevelInfos": [{"LevelID": 0}, {"LevelID": 5}]})",
       "配置表Config/Json/LevelConfig的第1条数据的LevelID有误"},
      {"negative car price", "CarUnlockConfig",
       R"({"CarUnlockConfig": [{"CarID": 0, "UnlockGold": 0}, {"CarID": 1, "UnlockGold": -1}]})",
       "配置表Config/Json/CarUnlockConfig的第1条数据的UnlockGold有误"},
      {"mascot count of 2^31", "LevelConfig",
       R"({"LevelInfos": [{"LevelID": 0, "LevelMaxMascotCount": 2147483648}]})",
       "配置表Config/Json/LevelConfig的第0条数据有误: LevelMaxMascotCount = 2147483648超出范围"},
  };
  for (const BrokenTable& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from fresh assets. Without it the duplicate car of the first case would
    // still be in place in the second, and the game could stop on the wrong table.
    SetUp();
    Replace(c.table, c.text);
    ExpectStartupStops(RunGame(), c);
  }
}

// Enable once PlayerManager reads the car tables when the game starts.
TEST_F(BrokenTableStartupTest, GameStopsWithTheCarTablesMessage) {
  ASSERT_TRUE(std::filesystem::exists(kGame)) << kGame;
  // Each row gets one check further than the one before: car 0 twice, then car 0 absent, then car
  // 0 present once but lacking its part data, which is reported for row 0.
  const BrokenTable cases[] = {
      {"duplicate car", "AllPlayerDataConfig", R"({"AllPlayerCarData": [{"CarID": 0}, {"CarID": 0}]})",
       "车辆id:0出现重复 请检查玩家车辆数据配置表"},
      {"missing car", "AllPlayerDataConfig", R"({"AllPlayerCarData": [{"CarID": 1}]})",
       "玩家车辆数据配置表中缺少id为0的车辆"},
      {"car without part rows", "AllPlayerDataConfig", R"({"AllPlayerCarData": [{"CarID": 0}]})",
       "配置表Config/Json/AllPlayerDataConfig的第0条数据的Level_Engine有误"},
  };
  for (const BrokenTable& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Replace(c.table, c.text);
    ExpectStartupStops(RunGame(), c);
  }
}

TEST_F(BrokenTableStartupTest, AMissingGameSceneStopsStartUp) {
  ASSERT_TRUE(std::filesystem::exists(kGame)) << kGame;
  std::filesystem::remove(root_ / "assets/Scenes/Game.json");
  // The table and its text stay empty because the helper reads only the message.
  ExpectStartupStops(RunGame(), {"missing game scene", "", "", "the game scene (build index 1) could not be loaded"});
}

TEST_F(BrokenTableStartupTest, GameStartsOnTheRealTables) {
  ASSERT_TRUE(std::filesystem::exists(kGame)) << kGame;
  TestProcess::Run run = RunGame();
  ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status << ": " << run.err;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
  // No table error was raised and logged on the way.
  std::istringstream lines(run.err);
  // Exit status 0 alone is not enough, since an exception may be logged while the game runs on. A
  // line fails the test only if it has both the exception mark and the word for a configuration
  // table.
  for (std::string line; std::getline(lines, line);)
    EXPECT_FALSE(line.find("[exception]") != std::string::npos && line.find("配置表") != std::string::npos) << line;
}

}  // namespace
