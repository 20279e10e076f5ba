/*
 * Drives the chest reward screen inside the launched game and checks its look, its timing and what
 * it pays. Start fixes the clock, writes the reward table and the stored balances, and launches
 * last so the game boots with them in place. Tests of the timed chest go in through the menu
 * button, then leave by Back for the plain reward or by Double for twice as much after a video.
 * The data and mascot cases skip the menu and fill the panel through SetData. Sums are counted
 * from 1000 gold and 10 diamonds.
 */
#include <gtest/gtest.h>

#include "config/GameDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/GameGoldManager.h"
#include "monetization/BaseAdsManager.h"
#include "rewards/GameRewardManager.h"
#include "rewards/GoldTweenPool.h"
#include "rewards/RewardClock.h"
#include "screens/UIPanel_OpenReWrdsPayout.h"
#include "screens/OpenReWrdsChest.h"
#include "screens/UIPanel_OpenReWrds.h"
#include "screens/menu/MenuFixture.h"

using namespace GameCode;
using Engine::PlayerPrefs;

namespace {

// An ad network whose videos the test finishes (or not) by hand.
class ScriptedAds : public BaseAdsManager {
 public:
  // Counts the request and leaves rewardCallback where it is, so the video stays unfinished until
  // the test calls Finish.
  void PlayerRewardAds() override { ++shown; }
  void Finish() {
    // The callback is taken out before it runs, so a second Finish pays nothing and a callback
    // stored during the call is not wiped.
    if (rewardCallback) std::exchange(rewardCallback, nullptr)();
  }
  void ShowNormalInterstitial() override { ++interstitials; }
  int shown = 0;
  int interstitials = 0;
};

class ChestScreenTest : public MenuTests::MenuTest {
 protected:
  void TearDown() override {
    // The clock override is static and would outlive the test, so it is cleared here to keep 12:30
    // from reaching the next one.
    RewardClock::Set(std::nullopt);
    MenuTest::TearDown();
  }
  void Start() {
    // A timed reward of 100 gold and 5 diamonds, open now.
    WriteFile("assets/Config/Json/TimingReceiveConfig.json",
              R"({"Timings": [{"StartHour": 11, "EndHour": 14, "Gold": 100, "Diamond": 5}]})");
    // 12:30 lies inside the 11 to 14 window written above. It is set before the launch, so the
    // menu finds the reward open from its first frame.
    RewardClock::Set(2026, 3, 14, 12, 30);
    StartAtMenu(R"({"IsShowMainGuid": false, "GoldCount": 1000, "DiamondCount": 10})");
    Frames(2);
  }
  // Call this after Start, since the object belongs to the running game. The tests then run one
  // frame before they open the chest.
  ScriptedAds* WithAds() {
    auto* go = Engine::GameObject::Create("Ads");
    return go->AddComponent<ScriptedAds>();
  }
  // Taps the timed chest and waits until the reward buttons are there.
  UIPanel_OpenReWrds* OpenTimedChest() {
    EXPECT_TRUE(rewards()->IsCanGetTimeQuantumReward);
    menu()->Btn_Translation()->Press();
    Frames(1);
    auto* screen = ui()->GetPanel<UIPanel_OpenReWrds>();
    EXPECT_TRUE(ui()->IsActionPanel<UIPanel_OpenReWrds>());
    // Back is the last button to appear, so once it is active Double can be pressed too. The limit
    // of 400 frames keeps a button that never shows from hanging the test.
    for (int i = 0; i < 400 && !screen->Btn_Back()->gameObject()->activeSelf(); ++i) Frames(1);
    return screen;
  }
  static GameRewardManager* rewards() { return GameRewardManager::Existing(); }
  static int Gold() { return GameCore::Game::GoldManager()->Gold(); }
  static int Diamond() { return GameCore::Game::GoldManager()->Diamond(); }
};

// Follows one showing frame by frame: closed chest in flight, open chest with its gold, Double,
// then Back. The two frame numbers are recorded in one loop so that their distance can be
// measured.
TEST_F(ChestScreenTest, TheChestFliesOpensAndShowsDoubleBeforeBack) {
  Start();
  menu()->Btn_Translation()->Press();
  Frames(1);
  auto* screen = ui()->GetPanel<UIPanel_OpenReWrds>();
  EXPECT_EQ(screen->Skin(), "3");
  EXPECT_EQ(screen->AddGold(), 100);
  EXPECT_FALSE(screen->Btn_Back()->gameObject()->activeSelf());
  EXPECT_FALSE(screen->Btn_Double()->gameObject()->activeSelf());
  // Mid-flight: the chest is on its way and still closed; the gold has not jumped.
  Frames(20);
  EXPECT_TRUE(screen->Chest()->gameObject()->activeSelf());
  EXPECT_FALSE(screen->Chest()->IsOpened());
  EXPECT_FALSE(screen->Img_Gold()->activeSelf());
  // -1 means not seen yet. The loop stops at the first frame that shows Back, and each number
  // keeps the first frame its button was active.
  int doubleAt = -1, backAt = -1;
  for (int f = 0; f < 400 && backAt < 0; ++f) {
    Frames(1);
    if (doubleAt < 0 && screen->Btn_Double()->gameObject()->activeSelf()) doubleAt = f;
    if (screen->Btn_Back()->gameObject()->activeSelf()) backAt = f;
  }
  EXPECT_TRUE(screen->Chest()->IsOpened());
  EXPECT_TRUE(screen->Img_Gold()->activeSelf());
  // Without this stop a Double that never appeared would leave -1 in the subtraction below. With
  // Double at frame 100, Back may come from 158 to 162.
  ASSERT_GE(doubleAt, 0);
  // Back comes a second after Double.
  EXPECT_NEAR(backAt - doubleAt, 60, 2);
  // Nothing is paid or marked taken before the player takes it.
  EXPECT_EQ(Gold(), 1000);
  EXPECT_EQ(PlayerPrefs::GetInt("TimingReceiveLevel"), 0);
}

// Both presses fall in the same frame, so the guard against paying twice has to take hold within
// the first press. The sums are 1000 + 100 gold and 10 + 5 diamonds, and the journal key must be
// gone once the payment is done.
TEST_F(ChestScreenTest, BackPaysOnceMarksTheRewardTakenAndAsksForAnInterstitial) {
  Start();
  ScriptedAds* ads = WithAds();
  Frames(1);
  auto* screen = OpenTimedChest();
  screen->Btn_Back()->Press();
  screen->Btn_Back()->Press();  // a second tap of the same showing pays nothing
  Frames(1);
  EXPECT_EQ(Gold(), 1100);
  EXPECT_EQ(Diamond(), 15);
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_OpenReWrds>());
  EXPECT_EQ(PlayerPrefs::GetInt("TimingReceiveLevel"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey(UIPanel_OpenReWrdsPayout::kJournalKey));
  EXPECT_EQ(ads->interstitials, 1);
  EXPECT_EQ(menu()->GoldNum()->text, "1100");
  // The menu's gold flight starts from the chest.
  auto* pool = menu()->_goldPoolController.get();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->InFlightCount(), 10);
}

// Twice the reward gives 1000 + 2 x 100 = 1200 gold and 10 + 2 x 5 = 20 diamonds. The wait between
// the tap and Finish shows that asking for the video pays nothing by itself.
TEST_F(ChestScreenTest, TheVideoDoublesOnlyWhenWatchedAndTheShowingPaysOnce) {
  Start();
  ScriptedAds* ads = WithAds();
  Frames(1);
  auto* screen = OpenTimedChest();
  screen->Btn_Double()->Press();
  EXPECT_EQ(ads->shown, 1);
  // Closed early: nothing paid, the screen stays.
  Frames(5);
  EXPECT_EQ(Gold(), 1000);
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_OpenReWrds>());
  // Watched to the end: twice the reward, no interstitial after a video.
  ads->Finish();
  Frames(1);
  EXPECT_EQ(Gold(), 1200);
  EXPECT_EQ(Diamond(), 20);
  EXPECT_EQ(ads->interstitials, 0);
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_OpenReWrds>());
  EXPECT_EQ(menu()->_goldPoolController->InFlightCount(), 10);
}

// Back settles the showing at 1100 gold while the callback is still pending. Finish then comes too
// late: a double reward on top would read 1300.
TEST_F(ChestScreenTest, BackWhileTheVideoRunsPaysOnceAndTheLateVideoRewardNothing) {
  Start();
  ScriptedAds* ads = WithAds();
  Frames(1);
  auto* screen = OpenTimedChest();
  screen->Btn_Double()->Press();
  screen->Btn_Back()->Press();
  ads->Finish();
  Frames(1);
  EXPECT_EQ(Gold(), 1100);
  EXPECT_EQ(Diamond(), 15);
}

// WithAds is left out on purpose, so no network exists when Double is pressed. The refusal must
// not use up the showing, and Back still pays the plain 100.
TEST_F(ChestScreenTest, WithoutAnAdNetworkDoubleSaysSoAndTheRewardCanStillBeTaken) {
  Start();
  auto* screen = OpenTimedChest();
  screen->Btn_Double()->Press();
  Frames(1);
  EXPECT_EQ(ToastText(), "No video available right now");
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_OpenReWrds>());
  screen->Btn_Back()->Press();
  EXPECT_EQ(Gold(), 1100);
}

// What each chest shows: look and amounts; a row the table lacks pays nothing.
struct DataCase {
  const char* name;
  E_BaoxiangType type;
  int index;
  const char* skin;
  int gold, diamond;
};
// GoogleTest finds this overload by argument lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }
// The fixture already brings the GoogleTest base class, so the parameter comes in through
// WithParamInterface and not through TestWithParam.
class ChestDataTest : public ChestScreenTest, public ::testing::WithParamInterface<DataCase> {};

TEST_P(ChestDataTest, ShowsTheLookAndAmountsOfItsRow) {
  const DataCase c = GetParam();
  Start();
  auto* screen = ui()->OpenPanel<UIPanel_OpenReWrds>();
  // A chest shown before leaves nothing behind.
  screen->SetData(E_BaoxiangType::Baoxiang_OPenLevel, 2);
  screen->SetData(c.type, c.index);
  EXPECT_EQ(screen->Skin(), c.skin);
  EXPECT_EQ(screen->AddGold(), c.gold);
  EXPECT_EQ(screen->AddDiamond(), c.diamond);
  EXPECT_EQ(screen->gameObject()->FindChild("Img_Gold/bg/Gold_Num")->GetComponent<Engine::Text>()->text,
            "+" + std::to_string(c.gold));
}

// Level chests show index + 1 as their look, so index 1 gives "2". The missing level row 7 shows
// "7" and the missing online row keeps "3", both with zero amounts. TimedReward reads the row that
// Start wrote.
INSTANTIATE_TEST_SUITE_P(
    Chests, ChestDataTest,
    ::testing::Values(DataCase{"LevelChestLv02", E_BaoxiangType::Baoxiang_OPenLevel, 1, "2", 700, 5},
                      DataCase{"LevelChestLv01", E_BaoxiangType::Baoxiang_OPenLevel, 0, "1", 300, 0},
                      DataCase{"OnlineBox", E_BaoxiangType::Baoxiang_Online, 1, "3", 150, 1},
                      DataCase{"TimedReward", E_BaoxiangType::Baoxiang_Timer_Open, 0, "3", 100, 5},
                      DataCase{"OnlineRowMissing", E_BaoxiangType::Baoxiang_Online, 99, "3", 0, 0},
                      DataCase{"LevelRowMissing", E_BaoxiangType::Baoxiang_OPenLevel, 7, "7", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The amounts come from the record handed to SetData: 1000 + 250 gold and 10 + 3 diamonds. The
// stored step is read once while the chest is showing, when it must still be 0, and once after
// Back, when it must be 1.
TEST_F(ChestScreenTest, TheMascotChestPaysItsRecordAndAdvancesTheStepOnlyWhenPaid) {
  Start();
  LevelBaoXiangInfo step{0, 10, 250, 3};
  auto* screen = ui()->OpenPanel<UIPanel_OpenReWrds>()->SetData(step);
  EXPECT_EQ(screen->Skin(), "3");
  screen->Show(nullptr);
  EXPECT_EQ(GameDataManager::GetInstance()->GetCurGatherMascotBaoXiangLevel(), 0);
  for (int i = 0; i < 400 && !screen->Btn_Back()->gameObject()->activeSelf(); ++i) Frames(1);
  screen->Btn_Back()->Press();
  EXPECT_EQ(Gold(), 1250);
  EXPECT_EQ(Diamond(), 13);
  EXPECT_EQ(GameDataManager::GetInstance()->GetCurGatherMascotBaoXiangLevel(), 1);
}

}  // namespace
