// The level check: the garage a fair player has at each level, the data folder that
// gives the game that garage, and the check run through the runner.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/FairGarage.h"
#include "app/LevelCheck.h"
#include "game/Game.h"
#include "game/Profile.h"
#include "support/GameHarness.h"
#include "config/PlayerCarDataManager.h"
#include "vehicle/PlayerManager.h"

namespace {

// Each cost list holds the price of one step up, so {100, 300} makes three engine levels. The hp
// list holds one entry per suspension level, one more than its costs. Parts not passed here keep
// empty lists and can't be upgraded.
FairGarage::Car MakeCar(int id, int price, std::vector<int> engine, std::vector<int> hang, std::vector<int> hp) {
  FairGarage::Car car;
  car.id = id;
  car.price = price;
  car.upgradeCost[FairGarage::Engine] = std::move(engine);
  car.upgradeCost[FairGarage::Hang] = std::move(hang);
  car.hpByHangLevel = std::move(hp);
  return car;
}

// Two cars: the free one with three engine levels and two suspension levels, and one of
// 500 gold with nothing to upgrade. Each level pays 200 gold per mascot.
TEST(FairGarageTest, BuysTheCheapestUpgradeThenSavesForTheNextCar) {
  const std::vector<FairGarage::Car> cars = {MakeCar(0, 0, {100, 300}, {150}, {1000, 1200}),
                                             MakeCar(1, 500, {}, {}, {2000})};
  // The first list is the mascot count of each level, the last the order in which cars are bought.
  // Entry i of the walk is the garage on entering level i + 1, so the last level's count never
  // reaches the results.
  const std::vector<FairGarage::Choice> walk = FairGarage::Walk({1, 1, 1, 5, 0}, cars, {0, 1});
  struct Expected {
    int car, engine, hang, earned, left, hp;
  };
  // Earned is a running total and left is what remains after buying. Level 4 has 150 + 200 = 350,
  // pays 300 and keeps 50; level 5 has 50 + 5 * 200 = 1050, pays 500 and keeps 550.
  const std::vector<Expected> expected = {
      {0, 1, 1, 0, 0, 1000},       // nothing paid yet
      {0, 2, 1, 200, 100, 1000},   // 200: the 100 engine upgrade; 150 is out of reach
      {0, 2, 2, 400, 150, 1200},   // +200: the 150 suspension is now the cheapest
      {0, 3, 2, 600, 50, 1200},    // +200: the 300 engine; the car is full
      {1, 1, 1, 1600, 550, 2000},  // +1000: the 500 car is bought and driven
  };
  ASSERT_EQ(walk.size(), expected.size());
  for (size_t i = 0; i < walk.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    EXPECT_EQ(walk[i].car, expected[i].car);
    EXPECT_EQ(walk[i].parts[FairGarage::Engine], expected[i].engine);
    EXPECT_EQ(walk[i].parts[FairGarage::Hang], expected[i].hang);
    // MakeCar gives the body no upgrade costs, so it has to stay at its starting level 1 however
    // much gold is left.
    EXPECT_EQ(walk[i].parts[FairGarage::Body], 1);
    EXPECT_EQ(walk[i].goldEarned, expected[i].earned);
    EXPECT_EQ(walk[i].goldLeft, expected[i].left);
    EXPECT_EQ(walk[i].fullHp, expected[i].hp);
  }
}

TEST(FairGarageTest, ACarOrderOfUnknownCarsFallsBackToTheFirstCar) {
  const std::vector<FairGarage::Car> cars = {MakeCar(0, 0, {100}, {}, {900})};
  // No car has id 7, so the order offers nothing to drive. The walk must still return one entry
  // per level, and the 200 gold from level 1 buys the first car's 100 engine step, hence engine
  // level 2.
  const auto walk = FairGarage::Walk({1, 1}, cars, {7});
  ASSERT_EQ(walk.size(), 2u);
  EXPECT_EQ(walk[1].car, 0);
  EXPECT_EQ(walk[1].parts[FairGarage::Engine], 2);
}

TEST(FairGarageTest, TheGameTablesGiveEveryCarItsPricesAndTheFirstCarIsFree) {
  const nlohmann::json* data = Engine::Resources::LoadJson("Config/Json/AllPlayerDataConfig");
  const nlohmann::json* unlocks = Engine::Resources::LoadJson("Config/Json/CarUnlockConfig");
  ASSERT_TRUE(data && unlocks);
  std::vector<FairGarage::Car> cars;
  std::string error;
  ASSERT_TRUE(FairGarage::ReadCars(*data, *unlocks, cars, &error)) << error;
  ASSERT_FALSE(cars.empty());
  EXPECT_EQ(cars[0].price, 0);
  for (const FairGarage::Car& car : cars)
    for (int part = 0; part < 4; ++part) EXPECT_FALSE(car.upgradeCost[part].empty()) << car.id << " part " << part;

  // A car the unlock table lacks, and a part with a hole in its levels, are refused.
  nlohmann::json noPrice = *unlocks;
  // The edits are made on copies because the loaded tables are const. Dropping one entry leaves a
  // car in the data with no price to look up.
  noPrice["CarUnlockConfig"].erase(noPrice["CarUnlockConfig"].begin());
  EXPECT_FALSE(FairGarage::ReadCars(*data, noPrice, cars, &error));
  EXPECT_NE(error.find("unlock table"), std::string::npos) << error;
  nlohmann::json hole = *data;
  // Index 1 is the second body level, so the entries around it no longer follow on from each
  // other. The error has to name the part, so that a bad table can be found from the message.
  hole["AllPlayerCarData"][0]["Level_Body"].erase(1);
  EXPECT_FALSE(FairGarage::ReadCars(hole, *unlocks, cars, &error));
  EXPECT_NE(error.find("Level_Body"), std::string::npos) << error;
}

class SeededGameTest : public TestSupport::GameTest {};

// The game started on a seeded folder drives the garage the walk chose.
TEST_F(SeededGameTest, TheGameLoadsTheSeededCarUpgradesAndLevel) {
  FairGarage::Choice garage;
  garage.car = 3;
  // The order is engine, suspension, body, turbine, as the getters below read them back. The four
  // values all differ, so two swapped parts would show.
  garage.parts = {4, 5, 2, 3};
  garage.goldLeft = 321;
  std::string error;
  // The folder must be seeded before Launch, since the game has to find the save there when it
  // starts.
  ASSERT_TRUE(LevelCheck::SeedDataFolder(dataDir(), 12, garage, &error)) << error;
  Launch();
  // Start-up takes a number of frames, so the loop ticks until the game is ready and has its
  // player manager, giving up after 600. The assert that follows keeps a failed start from
  // reaching the pointer reads below.
  for (int frame = 0; frame < 600 && !(GameCore::Game::IsReady() && GameCore::Game::PlayerManager()); ++frame) Frames(1);
  ASSERT_TRUE(GameCore::Game::IsReady() && GameCore::Game::PlayerManager()) << "the game never started";
  GameCode::PlayerManager* players = GameCore::Game::PlayerManager();
  EXPECT_EQ(players->CurSelectPlayerCarID(), 3);
  EXPECT_EQ(GameCore::Game::Profile()->UnLockLevel(), 12);
  EXPECT_EQ(GameCore::Game::Profile()->Gold(), 321);
  GameCode::PlayerCarDataManager* cars = players->AllCarDataManager();
  EXPECT_EQ(cars->Get_Levle_Engine(3), 4);
  EXPECT_EQ(cars->Get_Levle_Hang(3), 5);
  EXPECT_EQ(cars->Get_Levle_Body(3), 2);
  EXPECT_EQ(cars->Get_Level_Turbine(3), 3);
}

TEST(LevelCheckLineTest, AnOutcomeLineIsReadAndAnythingElseIsRefused) {
  LevelCheck::Result r;
  EXPECT_TRUE(LevelCheck::ReadOutcome(
      R"({"result":"fail","time":41.5,"hp":0,"mascots":2,"gold":400,"distanceLeft":12.5,"failType":"GameFail_Hp_Zero"})", r));
  EXPECT_EQ(r.result, "fail");
  EXPECT_DOUBLE_EQ(r.time, 41.5);
  EXPECT_EQ(r.mascots, 2);
  EXPECT_EQ(r.gold, 400);
  EXPECT_EQ(r.failType, "GameFail_Hp_Zero");
  // The distance of 12.5 is shown as a whole number, 12, beside the reason for the failure.
  EXPECT_NE(LevelCheck::Line(r).find("GameFail_Hp_Zero with 12 left"), std::string::npos) << LevelCheck::Line(r);
  // The refused lines are an empty one, plain text, JSON that is no object, and an object without
  // a result. Being valid JSON is therefore not enough.
  for (const char* bad : {"", "tumbleroad-run: level 12 has no scene", "[1, 2]", R"({"frames": 10})"})
    EXPECT_FALSE(LevelCheck::ReadOutcome(bad, r)) << bad;
}

// The time curve per chapter, from made-up results: level numbers with their bot times
// (a negative time is a failed level).
struct CurveCase {
  const char* name;
  std::vector<std::pair<int, double>> levels;
  std::vector<std::string> expected;  // each chapter's curve text, in chapter order
};

class CurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveTest, EachChapterSaysWhetherItsTimesRiseAndNamesEveryDip) {
  std::vector<LevelCheck::Result> results;
  for (auto [level, time] : GetParam().levels) {
    LevelCheck::Result r;
    r.level = level;
    // Ten levels make a chapter: 10 gives 9 / 10 + 1 = 1, while 11 gives 10 / 10 + 1 = 2.
    r.chapter = (level - 1) / 10 + 1;
    r.result = time < 0 ? "fail" : "success";
    // A failed level still carries a plausible time, so the curve has to go by the result and not
    // by the number.
    r.time = time < 0 ? 20 : time;
    results.push_back(r);
  }
  std::vector<std::string> texts;
  for (const LevelCheck::Curve& c : LevelCheck::Curves(results)) texts.push_back(c.Text());
  EXPECT_EQ(texts, GetParam().expected);
}

// A chapter's opening level (1, 11, 21) is never compared, but 13 is no opener, so a range
// starting there does compare 14 with it. A failure leaves only its own chapter unjudged: chapter
// 2 in the last case still reports its dip.
INSTANTIATE_TEST_SUITE_P(
    Chapters, CurveTest,
    ::testing::Values(
        CurveCase{"Rising", {{1, 10}, {2, 11}, {3, 14}}, {"rises"}},
        CurveCase{"TheChaptersFirstLevelOpensItAndIsLeftOut", {{1, 19}, {2, 11}, {3, 12}, {21, 30}, {22, 20}},
                  {"rises", "rises"}},
        CurveCase{"ADipIsNamed", {{11, 18}, {12, 25}, {13, 24}, {14, 30}}, {"dips at 13 (24 s after 25 s at 12)"}},
        CurveCase{"AShortRangeIsJudgedOverWhatWasPlayed", {{13, 25}, {14, 24}}, {"dips at 14 (24 s after 25 s at 13)"}},
        CurveCase{"AnEqualTimeIsNoStepUp", {{61, 34}, {62, 39}, {63, 39}}, {"dips at 63 (39 s after 39 s at 62)"}},
        CurveCase{"ATenthOfASecondIsAStep", {{21, 30}, {22, 30.1}}, {"rises"}},
        CurveCase{"TheBreatherAfterABossIsNoDip", {{9, 16}, {10, 18}, {11, 12}, {12, 13}}, {"rises", "rises"}},
        CurveCase{"AFailedLevelLeavesItsChapterUnjudged",
                  {{1, 10}, {2, -1}, {3, 5}, {11, 20}, {12, 25}, {13, 19}},
                  {"not judged: level 2 fail", "dips at 13 (19 s after 25 s at 12)"}}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.name); });

// The check itself, through the runner: a short range, run twice.
std::string Runner() { return std::string(TUMBLEROAD_BUILD_DIR) + "/app/tumbleroad-run"; }

// Returns the runner's exit code, or -1 if it could not be started or did not exit normally. The
// args pass through a shell as they are, and stderr is dropped, so out holds standard output only.
int RunCheck(const std::string& args, std::string* out) {
  FILE* pipe = ::popen((Runner() + " " + args + " 2>/dev/null").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  out->clear();
  while (std::fgets(buffer, sizeof buffer, pipe)) *out += buffer;
  // The output is read to its end first; closing the pipe earlier could cut off a runner that is
  // still writing.
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps only lines that begin with "level ", which leaves out the "check-levels:" summaries.
std::vector<std::string> LevelLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("level ", 0) == 0) lines.push_back(line);
  return lines;
}

class CheckRunTest : public TestSupport::EngineTest {};

TEST_F(CheckRunTest, TwoLevelsInParallelSucceedAndTwoRunsAgree) {
  std::string first, second;
  const std::string report = (scratch() / "levels.md").string();
  ASSERT_EQ(RunCheck("--check-levels --levels 1-2 --jobs 2 --report " + report, &first), 0) << first;
  const std::vector<std::string> lines = LevelLines(first);
  ASSERT_EQ(lines.size(), 2u) << first;
  EXPECT_NE(lines[0].find("Level_01  success"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("Level_02  success"), std::string::npos) << lines[1];
  EXPECT_NE(first.find("check-levels: 2/2 success"), std::string::npos) << first;
  EXPECT_NE(first.find("check-levels: chapter 1 (levels 1-2): bot time "), std::string::npos) << first;
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("| 1 | Level_01 | 1 | success |"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("| 2 | Level_02 | 1 | success |"), std::string::npos) << text.str();

  // The second run uses one job instead of two, so equal lines show that neither a repeat nor the
  // number of jobs changes a result or the order of the levels.
  ASSERT_EQ(RunCheck("--check-levels --levels 1-2 --jobs 1 --report " + report + ".again", &second), 0) << second;
  EXPECT_EQ(LevelLines(second), lines);
}

// The first chapter teaches the mascots: with the garage a fair player has at each level,
// the bot smashes every one of them, not just the first (whose boost can carry the car
// over the rest).
TEST_F(CheckRunTest, WithAFairGarageTheBotSmashesEveryMascotOfTheFirstChapter) {
  std::string out;
  ASSERT_EQ(RunCheck("--check-levels --levels 1-10 --jobs 4 --report " + (scratch() / "first.md").string(), &out), 0)
      << out;
  const std::vector<std::string> lines = LevelLines(out);
  ASSERT_EQ(lines.size(), 10u) << out;
  for (const std::string& line : lines) {
    // The starting values differ from each other, so numbers that were never read could not pass
    // as equal.
    int level = 0, killed = -1, count = -2;
    const size_t at = line.find("mascots");
    ASSERT_NE(at, std::string::npos) << line;
    ASSERT_EQ(std::sscanf(line.c_str(), "level %d", &level), 1) << line;
    ASSERT_EQ(std::sscanf(line.c_str() + at, "mascots %d/%d", &killed, &count), 2) << line;
    // Without this, a level reporting 0/0 would count as having every mascot smashed.
    EXPECT_GT(count, 0) << line;
    EXPECT_EQ(killed, count) << line;
  }
}

TEST_F(CheckRunTest, ABadRangeStopsWithTheReason) {
  std::string out;
  // A reversed range, a level below the first, a word and a number too high must all end with exit
  // code 2, before any report is written.
  for (const char* range : {"5-2", "0", "x", "99"})
    EXPECT_EQ(RunCheck(std::string("--check-levels --report ") + (scratch() / "r.md").string() + " --levels " + range, &out), 2)
        << range;
  EXPECT_FALSE(std::filesystem::exists(scratch() / "r.md"));
}

}  // namespace
