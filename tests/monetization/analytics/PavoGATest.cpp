/*
 * Checks the analytics reports that PavoGA sends for level runs, for currency and item flows and
 * for free-form design events. Each test calls PavoGA's static functions and then reads the
 * emitted lines back through Reports, while a LogCapture made before the calls holds the log text.
 * The run tests are parameterized: a case carries its start and end calls together with the values
 * expected from them, so one body covers completing, failing and failing an endless level. Start
 * and end share the start time stored in PlayerPrefs under kPlaytimeKey, so the start has to come
 * first.
 */
#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "monetization/MonetizationTest.h"
#include "monetization/PavoGA.h"

namespace {

using GameCode::PavoGA;

class PavoGATest : public TestSupport::MonetizationTest {
 protected:
  // Runs game time forward by `seconds` in frames of a tenth of a second.
  static void RunFor(double seconds) {
    // The end lies 1e-4 s short of the full time, so that rounding in the summed tenths cannot add
    // a frame. RunFor(3) should take 30 frames; a sum just below 3 would otherwise bring a 31st.
    double end = Engine::Time::timeAsDouble() + seconds - 1e-4;
    while (Engine::Time::timeAsDouble() < end) Engine::Tick(0.1f);
  }
};

struct ProgressCase {
  // Also becomes the suffix of the test's name, so it has to be unique and made of letters and
  // digits.
  std::string name;
  std::function<void()> start, end;
  std::string status, progression01;
  std::string log;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class PavoGAProgressTest : public PavoGATest, public ::testing::WithParamInterface<ProgressCase> {};

// A run of 75.9 s reports 75 whole seconds, whichever way it ends.
TEST_P(PavoGAProgressTest, StartThenEndReportsWholeSecondsOfTheRun) {
  const ProgressCase& c = GetParam();
  TestSupport::LogCapture log;
  RunFor(3);  // the run does not start at engine time 0
  c.start();
  // The default of -1 cannot equal the engine time, so a key that was not written fails the next
  // check.
  float started = Engine::PlayerPrefs::GetFloat(PavoGA::kPlaytimeKey, -1);
  EXPECT_FLOAT_EQ(started, Engine::Time::time());
  RunFor(75.9);
  c.end();

  auto progression = Reports("GameAnalytics", "progression");
  ASSERT_EQ(progression.size(), 2u);
  EXPECT_EQ(progression[0]["status"], "Start");
  EXPECT_EQ(progression[0]["progression01"], c.progression01);
  EXPECT_FALSE(progression[0].contains("score"));
  EXPECT_EQ(progression[1]["status"], c.status);
  EXPECT_EQ(progression[1]["progression01"], c.progression01);
  EXPECT_EQ(progression[1]["progression02"], "Time");
  // The 75.9 s are cut, not rounded to 76, and the 3 s before the start are left out, or this
  // would read 78.
  EXPECT_EQ(progression[1]["score"], 75);
  EXPECT_TRUE(log.Contains(c.log));
  // Every report stores a new start, so a retry counts from its own start.
  EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat(PavoGA::kPlaytimeKey, -1), Engine::Time::time());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PavoGAProgressTest,
    ::testing::Values(
        ProgressCase{"LevelComplete", [] { PavoGA::ProgressStart(4); }, [] { PavoGA::ProgressComplete(4); },
                     "Complete", "Level4", "Level4 Complete"},
        ProgressCase{"LevelFail", [] { PavoGA::ProgressStart(2); }, [] { PavoGA::ProgressFail(2); }, "Fail",
                     "Level2", "Level2 Fail"},
        ProgressCase{"EndlessFail", [] { PavoGA::ProgressEndLessStart(3); }, [] { PavoGA::ProgressEndLessFail(3); },
                     "Fail", "EndLessLevel3", "EndLessLevel3 Fail"}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return info.param.name; });

TEST_F(PavoGATest, CurrencyAndItemFlowsNameTheirMembers) {
  TestSupport::LogCapture log;
  PavoGA::CurrencyDecrease(PavoGA::Currency::Coin, 50, PavoGA::Reason::Upgrade, "engine-3");
  PavoGA::CurrencyIncrease(PavoGA::Currency::Diamond, 7, "Chest", "box-1");
  PavoGA::ItemIncrease(PavoGA::GameItem::Item011, 2, PavoGA::Reason::TreasureReward, "d");

  auto flows = Reports("GameAnalytics", "resource");
  ASSERT_EQ(flows.size(), 3u);
  // Comparing the whole text also catches an added or renamed field; the integer 50 has to arrive
  // as a floating-point amount to print as 50.0.
  EXPECT_EQ(flows[0].dump(),
            R"({"amount":50.0,"currency":"Coin","flow":"Sink","itemId":"engine-3","itemType":"Upgrade"})");
  EXPECT_EQ(flows[1]["flow"], "Source");
  EXPECT_EQ(flows[1]["currency"], "Diamond");
  EXPECT_EQ(flows[1]["itemType"], "Chest");
  EXPECT_EQ(flows[2]["currency"], "Item011");
  EXPECT_EQ(flows[2]["itemType"], "TreasureReward");
  EXPECT_TRUE(log.Contains("Coin-50"));
  EXPECT_TRUE(log.Contains("Diamond+7"));
}

TEST_F(PavoGATest, DesignEventsJoinTheirPartsAndCarryTheValue) {
  PavoGA::IndependentEventRecord("Level8", "Number", 3);
  PavoGA::IndependentEventRecord("Detail1", "Detail2");
  PavoGA::IndependentEventRecord("a", "b", "c", "d", "e", 1.5f);

  auto lines = Reports();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "Level8:Number");
  EXPECT_EQ(lines[0]["fields"]["value"], 3.0);
  EXPECT_EQ(lines[1]["event"], "Detail1:Detail2");
  // Without a number the field is left out, not sent as 0.
  EXPECT_FALSE(lines[1]["fields"].contains("value"));
  EXPECT_EQ(lines[2]["event"], "a:b:c:d:e");
  EXPECT_EQ(lines[2]["fields"]["value"], 1.5);
}

}  // namespace
