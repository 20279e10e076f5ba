/*
 * Tests the rewards that depend on time: boxes for time played, rewards open in certain hours, the
 * queue of level chests with its countdown, and the reset of the day's counters. Most tests fix
 * RewardClock, write stored values or config tables where they need them, and only then start the
 * game, so that the manager starts from them. After that they move the clock and run frames, which
 * bring the manager's flags and countdowns up to date. Results are read from the manager and from
 * PlayerPrefs, because the stored form is what a restart continues from. Frames alone leaves the
 * fixed clock standing, while Play moves both together.
 */
#include <gtest/gtest.h>

#include "rewards/TreasureBoxLevel.h"
#include "screens/UIPanel_GameSucceeded.h"
#include "rewards/timers/RewardFixture.h"

using GameCode::GameRewardManager;
using GameCode::RewardClock;
using GameCode::TreasureBoxLevel;
using Engine::PlayerPrefs;

namespace {

using RewardTest = RewardTests::RewardTest;

TEST_F(RewardTest, TheRewardManagerStartsRightAfterTheTablesAndOutlivesScenes) {
  RewardClock::Set(2026, 3, 14, 9);
  StartAtMenu();
  ASSERT_NE(rewards(), nullptr);
  EXPECT_TRUE(rewards()->IsInitial());
  EXPECT_EQ(rewards()->gameObject()->scene()->name(), "DontDestroyOnLoad");
  EXPECT_EQ(PlayerPrefs::GetInt("ToDay"), 14);
  // The whole date as year * 10000 + month * 100 + day; ToDay above holds only the day of the
  // month.
  EXPECT_EQ(PlayerPrefs::GetInt("ToDayDate"), 20260314);
}

TEST_F(RewardTest, OnlineBoxesOpenAfterTheirPlayTimeOneAfterAnother) {
  // Short times keep the test quick. Both are measured from the day's total play time, not from
  // the box before: the checks come after about 2.5, 4, 4.5 and 9.5 s against 3 and 8.
  WriteFile("assets/Config/Json/OnlineRewardConfig.json", R"({"OnlineReward": [
    {"Time": 3, "RewardGold": 10, "RewardDiamond": 0}, {"Time": 8, "RewardGold": 20, "RewardDiamond": 1}]})");
  RewardClock::Set(2026, 3, 14, 9);
  StartAtMenu();
  Play(2.5);
  EXPECT_FALSE(rewards()->OnlineCurrentLevelIsComplete);
  // Compared with the manager's own play time, so the check holds whichever whole second has been
  // reached.
  EXPECT_EQ(rewards()->OnlineCurrentLevelCountdown, 3 - rewards()->ToDayOnlineTime);
  EXPECT_EQ(PlayerPrefs::GetInt("IsGetNewOnlineBox"), 0);
  Play(1.5);
  EXPECT_TRUE(rewards()->OnlineCurrentLevelIsComplete);
  EXPECT_EQ(PlayerPrefs::GetInt("IsGetNewOnlineBox"), 1);
  // Taking box 0 makes box 1 wait against the same play time.
  rewards()->OpenOnlineBox();
  EXPECT_EQ(PlayerPrefs::GetInt("OnlineCurrentLevel"), 1);
  Play(0.5);
  EXPECT_FALSE(rewards()->OnlineCurrentLevelIsComplete);
  EXPECT_EQ(rewards()->OnlineCurrentLevelCountdown, 8 - rewards()->ToDayOnlineTime);
  EXPECT_GT(rewards()->OnlineCurrentLevelCountdown, 0);
  Play(5);
  EXPECT_TRUE(rewards()->OnlineCurrentLevelIsComplete);
  // Play time and the box index survive a restart on the same day.
  const int played = rewards()->ToDayOnlineTime;
  rewards()->OpenOnlineBox();
  Restart();
  // Both configured boxes are taken, so the index stands one past the last of them.
  EXPECT_EQ(rewards()->OnlineCurrentLevle, 2);
  // Not an equality, because play time may go on counting after the restart.
  EXPECT_GE(rewards()->ToDayOnlineTime, played);
}

TEST_F(RewardTest, TheDebugKeysGrantPlayTimeOnlyInDevelopmentBuilds) {
  RewardClock::Set(2026, 3, 14, 9);
  StartAtMenu();
  const int before = rewards()->ToDayOnlineTime;
  PressKey(Engine::KeyCode::C);
  // The key adds 600 s when it works. The bounds here and below leave room for time counted while
  // the key's frames run.
  EXPECT_LT(rewards()->ToDayOnlineTime, before + 600);
  Engine::Application::SetDebugBuild(true);
  PressKey(Engine::KeyCode::C);
  EXPECT_GE(rewards()->ToDayOnlineTime, before + 600);
  PressKey(Engine::KeyCode::V);
  EXPECT_EQ(rewards()->OnlineCurrentLevle, 0);
  EXPECT_LE(rewards()->ToDayOnlineTime, 1);
}

// The timed reward: which window the day starts at, and whether it can be taken now.
struct WindowCase {
  const char* name;
  int hour;
  // Also the index of the first window that can still be offered today: 1 means that window 0 is
  // done.
  int takenToday;  // stored "TimingReceiveLevel"
  int index;
  bool available;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
class TimedRewardTest : public RewardTests::RewardTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(TimedRewardTest, IsAvailableOnlyInsideItsHourWindow) {
  const WindowCase c = GetParam();
  // Windows 7-10, 11-14, 17-20.
  WriteFile("assets/Config/Json/TimingReceiveConfig.json", R"({"Timings": [
    {"StartHour": 7, "EndHour": 10, "Gold": 300, "Diamond": 5}, {"StartHour": 11, "EndHour": 14, "Gold": 400, "Diamond": 5},
    {"StartHour": 17, "EndHour": 20, "Gold": 500, "Diamond": 10}]})");
  RewardClock::Set(2026, 3, 14, c.hour, 30);
  // Today's date is stored along with the level; without it the start could take this for a new
  // day and reset the level to 0.
  Seed({{"ToDayDate", 20260314}, {"TimingReceiveLevel", c.takenToday}});
  StartAtMenu();
  Frames(2);
  EXPECT_EQ(rewards()->TimingReceiveLevel, c.index);
  EXPECT_EQ(rewards()->IsCanGetTimeQuantumReward, c.available);
}

// The end hour is outside the window: at 10:30 the first window, 7 to 10, is over and the index
// moves to 1, to wait for 11. At 8:30 with one reward taken the index is 1 as well, though the
// first window is still open. At 21:30 all windows have passed and the index is back at 0 with
// nothing to take.
INSTANTIATE_TEST_SUITE_P(
    Hours, TimedRewardTest,
    ::testing::Values(WindowCase{"BeforeTheFirstWindow", 6, 0, 0, false}, WindowCase{"InsideTheFirst", 8, 0, 0, true},
                      WindowCase{"BetweenWindowsWaitsForTheNext", 10, 0, 1, false},
                      WindowCase{"InsideTheSecond", 12, 0, 1, true},
                      WindowCase{"TakenTodayIsNotOfferedAgain", 8, 1, 1, false},
                      WindowCase{"AfterTheLastWindowNothingToday", 21, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardTest, TakingATimedRewardMovesToTheNextWindowAndTheHourMovingIntoItOpensIt) {
  RewardClock::Set(2026, 3, 14, 8);
  StartAtMenu();
  Frames(2);
  ASSERT_TRUE(rewards()->IsCanGetTimeQuantumReward);
  rewards()->OpenTimingReceive();
  EXPECT_FALSE(rewards()->IsCanGetTimeQuantumReward);
  EXPECT_EQ(PlayerPrefs::GetInt("TimingReceiveLevel"), 1);
  // It is still 8 o'clock, inside the window just used; further frames must not offer its reward
  // again.
  Frames(2);
  EXPECT_FALSE(rewards()->IsCanGetTimeQuantumReward);
  RewardClock::Set(2026, 3, 14, 12);
  Frames(2);
  EXPECT_TRUE(rewards()->IsCanGetTimeQuantumReward);
}

TEST_F(RewardTest, TheChestCountdownRunsFromItsStoredStartAcrossARestartAndTheClockSetBack) {
  // The first chest's countdown is 300 s.
  RewardClock::Set(2026, 3, 14, 9);
  StartAtMenu();
  rewards()->GetTreasureBox();
  ASSERT_EQ(rewards()->TreasureBoxs()[0], TreasureBoxLevel::Lv01);
  rewards()->StartTreasureBoxCountDown();
  // The clock is set relative to this stored start from here on, so the expected rest is simple
  // arithmetic on 300 s.
  const std::int64_t start = rewards()->OpenTreasureBoxTimeTicks();
  Play(100);
  EXPECT_EQ(rewards()->OpenTreasureBoxCountDown, 200);
  // Quit; come back later.
  RewardClock::Set(start + 250 * RewardClock::kTicksPerSecond);
  Restart();
  Frames(1);
  EXPECT_TRUE(rewards()->IsStartTreasureBoxCountDown);
  // 300 - 250: the time while the game was not running counts too.
  EXPECT_EQ(rewards()->OpenTreasureBoxCountDown, 50);
  // The clock set back still counts forward.
  RewardClock::Set(start - 100 * RewardClock::kTicksPerSecond);
  Frames(1);
  // The clock stands 100 s before the start and the distance counts as time passed: 300 - 100 =
  // 200, not 400.
  EXPECT_EQ(rewards()->OpenTreasureBoxCountDown, 200);
  // Complete only once more than the countdown has passed.
  RewardClock::Set(start + 300 * RewardClock::kTicksPerSecond);
  Frames(1);
  EXPECT_EQ(rewards()->OpenTreasureBoxCountDown, 0);
  // At exactly 300 s the countdown shows 0 but the chest stays shut and opening it gives None; one
  // second more completes it.
  EXPECT_FALSE(rewards()->IsCountDownComplete);
  EXPECT_EQ(rewards()->OpenTreasureBox(), TreasureBoxLevel::None);
  RewardClock::Set(start + 301 * RewardClock::kTicksPerSecond);
  Frames(1);
  EXPECT_TRUE(rewards()->IsCountDownComplete);
  EXPECT_EQ(PlayerPrefs::GetInt("IsGetNewTreasureBox"), 1);
  EXPECT_EQ(rewards()->OpenTreasureBox(), TreasureBoxLevel::Lv01);
  // Opening the chest clears all three stored values: its slot, the flag of a running countdown
  // and the start.
  EXPECT_EQ(PlayerPrefs::GetString("TreasureBox"), "-1,-1,-1");
  EXPECT_EQ(PlayerPrefs::GetInt("IsOpenTreasureBox"), 0);
  // The start is kept as text because a 64-bit tick count does not fit the store's int values.
  EXPECT_EQ(PlayerPrefs::GetString("OpenTreasureBoxTime"), "0");
}

TEST_F(RewardTest, AnAdTakesTwoHoursOffTheCountdownAndCompletesAShortOne) {
  // The first countdown is longer than the 7200 s an ad takes off and the second much shorter, so
  // one table covers both outcomes.
  WriteFile("assets/Config/Json/LevelBaoxiang.json", R"({"LevelBaoxiang": [
    {"CD": 10000, "Lv": 1, "Gold": 300, "Diamond": 0}, {"CD": 60, "Lv": 2, "Gold": 700, "Diamond": 5},
    {"CD": 3600, "Lv": 3, "Gold": 1500, "Diamond": 10}]})");
  RewardClock::Set(2026, 3, 14, 9);
  // Stored numbers count from 0, so this queue holds Lv01, then Lv02, then a free slot.
  Seed({}, {{"TreasureBox", "0,1,-1"}});
  StartAtMenu();
  rewards()->StartTreasureBoxCountDown();
  Frames(1);
  EXPECT_EQ(rewards()->OpenTreasureBoxCountDown, 10000);
  rewards()->ViewADReduceCountdown();
  Frames(1);
  EXPECT_EQ(rewards()->OpenTreasureBoxCountDown, 10000 - 7200);
  // The shortened start is stored: it holds after a restart.
  Restart();
  Frames(1);
  EXPECT_EQ(rewards()->OpenTreasureBoxCountDown, 10000 - 7200);
  // One second more than the 2800 left, as a chest opens only once its countdown has been
  // exceeded.
  RewardClock::Advance(2801);
  Frames(1);
  ASSERT_EQ(rewards()->OpenTreasureBox(), TreasureBoxLevel::Lv01);
  // The next chest (60 s) waits for its own start; an ad then completes it at once.
  EXPECT_FALSE(rewards()->IsStartTreasureBoxCountDown);
  rewards()->StartTreasureBoxCountDown();
  // 7200 s off a 60 s countdown puts the start far enough back that the next frame finds it
  // complete.
  rewards()->ViewADReduceCountdown();
  Frames(1);
  EXPECT_TRUE(rewards()->IsCountDownComplete);
}

// The level-chest queue: which chest a cleared level adds.
struct QueueCase {
  const char* name;
  // Three slots from the front, each with a level number counted from 0, or -1 when free.
  const char* before;
  const char* after;
  int newSlot;  // -1: the chest is lost
};
void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }
class ChestQueueTest : public RewardTests::RewardTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(ChestQueueTest, ANewChestTakesTheFirstFreeSlotWithTheNextLevel) {
  const QueueCase c = GetParam();
  RewardClock::Set(2026, 3, 14, 9);
  Seed({}, {{"TreasureBox", c.before}});
  StartAtMenu();
  rewards()->GetTreasureBox();
  EXPECT_EQ(PlayerPrefs::GetString("TreasureBox"), c.after);
  // Checks every slot, so a flag on a wrong slot fails too; with newSlot at -1 none may be set.
  for (int i = 0; i < GameRewardManager::kSlots; ++i)
    EXPECT_EQ(rewards()->IsGetNewTreasureBoxs()[static_cast<size_t>(i)], i == c.newSlot) << "slot " << i;
}

// In these cases the new chest has the lowest level not yet in the queue, which is not the one
// after the last chest: "1,-1,-1" gets 0 and not 2, and "1,2,-1" gets 0.
INSTANTIATE_TEST_SUITE_P(Queues, ChestQueueTest,
                         ::testing::Values(QueueCase{"Empty", "-1,-1,-1", "0,-1,-1", 0},
                                           QueueCase{"AfterLv01", "0,-1,-1", "0,1,-1", 1},
                                           QueueCase{"AfterLv01Lv02", "0,1,-1", "0,1,2", 2},
                                           QueueCase{"Lv02Alone", "1,-1,-1", "1,0,-1", 1},
                                           QueueCase{"Lv02Lv03", "1,2,-1", "1,2,0", 2},
                                           QueueCase{"FullQueueLosesIt", "0,1,2", "0,1,2", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged store: the game still starts, the queue or the countdown starts afresh.
struct DamageCase {
  const char* name;
  const char* queue;
  // The stored countdown start, which is meant to be a tick count in text form.
  const char* start;
  const char* expectQueue;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
class DamagedStoreTest : public RewardTests::RewardTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, AnUnreadableQueueOrStartIsReplacedWithAMessage) {
  const DamageCase c = GetParam();
  RewardClock::Set(2026, 3, 14, 9);
  // The flag says that a countdown is under way, so the stored start matters as well as the queue.
  Seed({{"IsOpenTreasureBox", 1}}, {{"TreasureBox", c.queue}, {"OpenTreasureBoxTime", c.start}});
  // Has to exist before the game starts, since the message is expected from reading the store.
  TestSupport::LogCapture log;
  StartAtMenu();
  Frames(2);
  EXPECT_EQ(PlayerPrefs::GetString("TreasureBox"), c.expectQueue);
  EXPECT_TRUE(log.Contains("GameRewardManager: the stored")) << "a line in the log names what was replaced";
  // A countdown with an unreadable start runs again from now, never completes at once.
  if (std::string(c.expectQueue) != "-1,-1,-1") {
    EXPECT_FALSE(rewards()->IsCountDownComplete);
    EXPECT_EQ(rewards()->OpenTreasureBoxCountDown, 300);
  }
}

// A queue with one bad part is replaced whole: "5,-1,-1" does not keep its two free slots as they
// were read, and "0,1" loses both chests. BadStart has a sound queue, which must stay; its "12x4"
// begins with digits but may not pass as 12.
INSTANTIATE_TEST_SUITE_P(Stores, DamagedStoreTest,
                         ::testing::Values(DamageCase{"TwoParts", "0,1", "0", "-1,-1,-1"},
                                           DamageCase{"NotNumbers", "a,b,c", "0", "-1,-1,-1"},
                                           DamageCase{"LevelOutOfRange", "5,-1,-1", "0", "-1,-1,-1"},
                                           DamageCase{"Empty", "", "0", "-1,-1,-1"},
                                           DamageCase{"BadStart", "0,-1,-1", "12x4", "0,-1,-1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The day's counters reset on a new date, whether or not the day of the month matches.
struct DayCase {
  const char* name;
  // The date keys of the save. The cases for an older save have only ToDay, without the full date.
  std::map<std::string, int> stored;
  int month, day;
  bool reset;
};
void PrintTo(const DayCase& c, std::ostream* os) { *os << c.name; }
class DayChangeTest : public RewardTests::RewardTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayChangeTest, ResetsTheDaysCountersOnANewDateOnly) {
  const DayCase c = GetParam();
  // A copy, because the case is const; each case then gets the same used-up counters, so only the
  // dates differ.
  std::map<std::string, int> stored = c.stored;
  stored["OnLineTime"] = 500;
  stored["OnlineCurrentLevel"] = 2;
  stored["TimingReceiveLevel"] = 3;
  Seed(stored);
  RewardClock::Set(2026, c.month, c.day, 21);
  StartAtMenu();
  EXPECT_EQ(rewards()->OnlineCurrentLevle, c.reset ? 0 : 2);
  EXPECT_EQ(PlayerPrefs::GetInt("TimingReceiveLevel"), c.reset ? 0 : 3);
  // Play time may already have grown past 500 when it is kept, so the two sides compare which side
  // of 500 it is on.
  EXPECT_EQ(rewards()->ToDayOnlineTime >= 500, !c.reset);
  EXPECT_EQ(PlayerPrefs::GetInt("ToDay"), c.day);
  EXPECT_EQ(PlayerPrefs::GetInt("ToDayDate"), 20260000 + c.month * 100 + c.day);
}

// With ToDayDate stored the whole date decides: 14 April resets a save from 14 March although
// ToDay matches. With ToDay alone only the day of the month can be compared, so 14 against 14
// keeps the counters and 13 against 14 resets them.
INSTANTIATE_TEST_SUITE_P(
    Dates, DayChangeTest,
    ::testing::Values(DayCase{"SameDate", {{"ToDay", 14}, {"ToDayDate", 20260314}}, 3, 14, false},
                      DayCase{"NextDay", {{"ToDay", 14}, {"ToDayDate", 20260314}}, 3, 15, true},
                      DayCase{"SameDayOfALaterMonth", {{"ToDay", 14}, {"ToDayDate", 20260314}}, 4, 14, true},
                      DayCase{"OlderSaveSameDayOfMonth", {{"ToDay", 14}}, 3, 14, false},
                      DayCase{"OlderSaveOtherDay", {{"ToDay", 13}}, 3, 14, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardTest, AGameStillRunningPastMidnightStartsTheNewDaysCounters) {
  // Two seconds before midnight, so the 4 s played below end two seconds into the 15th.
  RewardClock::Set(2026, 3, 14, 23, 59, 58);
  Seed({{"ToDayDate", 20260314}, {"ToDay", 14}, {"OnLineTime", 500}, {"OnlineCurrentLevel", 2}});
  StartAtMenu();
  // Shows that the start itself kept the stored index; the 0 further down therefore comes from
  // midnight passing.
  EXPECT_EQ(rewards()->OnlineCurrentLevle, 2);
  Play(4);
  EXPECT_EQ(rewards()->OnlineCurrentLevle, 0);
  // The 500 s of the old day are gone and only the few seconds around midnight may be counted.
  EXPECT_LE(rewards()->ToDayOnlineTime, 3);
  EXPECT_EQ(PlayerPrefs::GetInt("ToDayDate"), 20260315);
  EXPECT_EQ(PlayerPrefs::GetInt("OnlineCurrentLevel"), 0);
}

}  // namespace

namespace {

TEST_F(RewardTest, ClearingANewLevelPutsAChestInTheQueueAndReplayingItDoesNot) {
  RewardClock::Set(2026, 3, 14, 9);
  WithLevelScenes({"Level_01", "Level_02"});
  StartAtMenu();
  PlayFromMenu();
  Settle();
  // Opening this panel is what counts as clearing the level here; no level is played to its end.
  ui()->OpenPanel<GameCode::UIPanel_GameSucceeded>();
  Frames(1);
  EXPECT_EQ(PlayerPrefs::GetString("TreasureBox"), "0,-1,-1");
  EXPECT_TRUE(rewards()->IsGetNewTreasureBoxs()[0]);
  // The same level again unlocks nothing new: no chest.
  ui()->ClosePanel<GameCode::UIPanel_GameSucceeded>();
  // Index 0 is Level_01, the level just cleared. Level_02 is in the list so that the first clear
  // has something to unlock.
  GameCore::Game::StartLevel(0, {});
  Settle();
  ui()->OpenPanel<GameCode::UIPanel_GameSucceeded>();
  Frames(1);
  EXPECT_EQ(PlayerPrefs::GetString("TreasureBox"), "0,-1,-1");
}

}  // namespace
