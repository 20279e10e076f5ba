/*
 * Checks the chests on the main menu: the queue of won level chests, the online box and the timed
 * chest. Start stores a queue and a fixed time before the launch, and the tests then move the
 * clock or run frames and read labels and pictures. The queue is a string of three slots, front
 * first, where -1 is an empty slot. Taking a chest goes through the reward screen, and the queue
 * moves on when that screen pays.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/GameGoldManager.h"
#include "monetization/BaseAdsManager.h"
#include "rewards/GameRewardManager.h"
#include "rewards/RewardClock.h"
#include "screens/UIPanel_OpenReWrds.h"
#include "screens/menu/MenuFixture.h"

using namespace GameCode;
using Engine::PlayerPrefs;

namespace {

// This network finishes its video at once, inside the request, so the reward is in place by the
// time the press returns. The callback is cleared before it runs and so fires once.
class VideoAds : public BaseAdsManager {
 public:
  void PlayerRewardAds() override {
    if (rewardCallback) std::exchange(rewardCallback, nullptr)();
  }
};

class MenuChestsTest : public MenuTests::MenuTest {
 protected:
  void TearDown() override {
    // Drops the fixed time, which is static and would otherwise carry over into the next test.
    RewardClock::Set(std::nullopt);
    MenuTest::TearDown();
  }
  void Start(const std::string& queue) {
    RewardClock::Set(2026, 3, 14, 6, 0);
    std::filesystem::create_directories(dataDir());
    // The queue has to be on disk before the game boots. The store is opened, written and closed
    // here so that the launch can open the same folder itself.
    PlayerPrefs::Open(dataDir());
    PlayerPrefs::SetString("TreasureBox", queue);
    PlayerPrefs::Close();
    StartAtMenu();
    Frames(2);
  }
  static GameRewardManager* rewards() { return GameRewardManager::Existing(); }
  // A missing object counts as not shown, and one under a hidden parent does too.
  static bool Shown(Engine::GameObject* go) { return go && go->activeInHierarchy(); }
  // Waits for Back, which appears last on the reward screen, and takes the plain reward. The extra
  // frame lets the menu redraw before it is checked.
  void TakeChestScreen() {
    auto* screen = ui()->GetPanel<UIPanel_OpenReWrds>();
    for (int i = 0; i < 400 && !screen->Btn_Back()->gameObject()->activeSelf(); ++i) Frames(1);
    screen->Btn_Back()->Press();
    Frames(1);
  }
};

// The front chest takes five minutes: after 10 seconds 290 remain, shown as "04:50", and 291 more
// pass the end, where the label stops at "00:00". Paying it gives 300 gold and shifts "0,1,-1" to
// "1,-1,-1". The next chest does not start counting until it is tapped.
TEST_F(MenuChestsTest, TheFrontChestStartsCountsDownOpensAndPaysThenTheQueueMovesOn) {
  Start("0,1,-1");
  UIPanel_Main* m = menu();
  // Pictures mirror the queue; the empty third slot shows none.
  EXPECT_TRUE(Shown(m->Img_LvBaoxiang(0)->gameObject()));
  EXPECT_TRUE(Shown(m->Img_LvBaoxiang(1)->gameObject()));
  EXPECT_FALSE(Shown(m->Img_LvBaoxiang(2)->gameObject()));
  EXPECT_TRUE(Shown(m->Img_WelfareOpenNow()));
  EXPECT_EQ(m->Text_WelfareTime()->text, "");
  // Tap: the countdown starts.
  m->Btn_WelfareTime(0)->Press();
  RewardClock::Advance(10);
  Frames(1);
  EXPECT_TRUE(rewards()->IsStartTreasureBoxCountDown);
  EXPECT_EQ(m->Text_WelfareTime()->text, "04:50");
  EXPECT_TRUE(Shown(m->Ima_Play_One()));
  EXPECT_FALSE(Shown(m->Img_WelfareOpenNow()));
  // The menu keeps counting on its own.
  RewardClock::Advance(291);
  Frames(1);
  EXPECT_EQ(m->Text_WelfareTime()->text, "00:00");
  EXPECT_TRUE(Shown(m->Welfare_Hint()));
  EXPECT_TRUE(Shown(m->Img_WelfareOpenNow()));
  EXPECT_FALSE(Shown(m->Ima_Play_One()));
  // Tap: the chest screen opens; the chest is still the menu's until it is paid.
  m->Btn_WelfareTime(0)->Press();
  Frames(1);
  auto* screen = ui()->GetPanel<UIPanel_OpenReWrds>();
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_OpenReWrds>());
  EXPECT_EQ(screen->Skin(), "1");
  EXPECT_EQ(PlayerPrefs::GetString("TreasureBox"), "0,1,-1");
  TakeChestScreen();
  EXPECT_EQ(GameCore::Game::GoldManager()->Gold(), 300);
  EXPECT_EQ(PlayerPrefs::GetString("TreasureBox"), "1,-1,-1");
  EXPECT_EQ(PlayerPrefs::GetInt("IsGetNewTreasureBox"), 0);
  Frames(1);
  EXPECT_FALSE(Shown(m->Img_LvBaoxiang(1)->gameObject()));
  // Chest 1 has moved into the front slot, so slot 0 must now carry the picture of level 1 and no
  // longer that of level 0.
  EXPECT_EQ(m->Img_LvBaoxiang(0)->sprite.get(), m->_allTreasureBoxLevelSpriteDict[1].get());
  EXPECT_FALSE(rewards()->IsStartTreasureBoxCountDown);
}

// The first tap starts the hour and later taps ask for a video. Two hours off a one-hour chest is
// more than is left, so it completes and the label stays at "00:00". The few frames run here could
// not finish the hour by themselves.
TEST_F(MenuChestsTest, DuringTheCountdownTheFrontChestOffersAVideoThatTakesTwoHoursOff) {
  Start("2,-1,-1");  // a one-hour chest
  menu()->Btn_WelfareTime(0)->Press();
  Frames(1);
  // No network: says so, nothing changes.
  menu()->Btn_WelfareTime(0)->Press();
  Frames(1);
  EXPECT_EQ(ToastText(), "No video available right now");
  EXPECT_FALSE(rewards()->IsCountDownComplete);
  Engine::GameObject::Create("Ads")->AddComponent<VideoAds>();
  Frames(1);
  menu()->Btn_WelfareTime(0)->Press();
  Frames(1);
  EXPECT_TRUE(rewards()->IsCountDownComplete);
  EXPECT_EQ(menu()->Text_WelfareTime()->text, "00:00");
}

// The empty slot is tapped first, while no toast is up. In the other order the front-chest message
// could still be showing and hide the fact that the empty slot said nothing.
TEST_F(MenuChestsTest, ABackSlotSaysToOpenTheFrontChestAndAnEmptyOneDoesNothing) {
  Start("0,1,-1");
  menu()->Btn_WelfareTime(2)->Press();
  Frames(1);
  EXPECT_EQ(ToastText(), "");
  menu()->Btn_WelfareTime(1)->Press();
  Frames(1);
  EXPECT_EQ(ToastText(), "Please open the front chest first");
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_OpenReWrds>());
}

// The table has a single row, so one reward takes the box from countdown through "Get!" to
// "Completed". Its time passes with the frames and not with the reward clock, which is left alone
// here.
TEST_F(MenuChestsTest, TheOnlineBoxReadsItsCountdownThenGetThenCompleted) {
  WriteFile("assets/Config/Json/OnlineRewardConfig.json",
            R"({"OnlineReward": [{"Time": 2, "RewardGold": 40, "RewardDiamond": 0}]})");
  Start("-1,-1,-1");
  UIPanel_Main* m = menu();
  // The last digit depends on how many frames have already run, so just the first four characters
  // are compared.
  EXPECT_EQ(m->Text_WelfareTime_LeftUp()->text->substr(0, 4), "00:0");
  // Before its time the button does nothing.
  m->Btn_Welfare()->Press();
  Frames(1);
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_OpenReWrds>());
  Frames(150);
  EXPECT_EQ(m->Text_WelfareTime_LeftUp()->text, "Get!");
  EXPECT_TRUE(Shown(m->gameObject()->FindChild("left_Up/Btn_Welfare/Hint")));
  m->Btn_Welfare()->Press();
  Frames(1);
  TakeChestScreen();
  EXPECT_EQ(GameCore::Game::GoldManager()->Gold(), 40);
  EXPECT_EQ(PlayerPrefs::GetInt("IsGetNewOnlineBox"), 0);
  EXPECT_EQ(m->Text_WelfareTime_LeftUp()->text, "Completed");
  // All taken: the button does nothing more.
  m->Btn_Welfare()->Press();
  Frames(1);
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_OpenReWrds>());
}

// The label shows the hours of the next window while it is closed. Moving the clock to 08:00 puts
// it inside 7 to 10, and a single frame is enough to turn the label into "Get!".
TEST_F(MenuChestsTest, TheTimedChestShowsItsHoursOutsideItsWindow) {
  Start("-1,-1,-1");  // 06:00, before the first window (7 to 10)
  EXPECT_EQ(menu()->Btn_Translation_Time()->text, "7:00 - 10:00");
  menu()->Btn_Translation()->Press();
  Frames(1);
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_OpenReWrds>());
  RewardClock::Set(2026, 3, 14, 8, 0);
  Frames(1);
  EXPECT_EQ(menu()->Btn_Translation_Time()->text, "Get!");
}

// Slot 0 is already taken, so the two new chests go to slots 1 and 2. The announcement numbers its
// boxes from 1, which makes them Box2 and Box3 while Box1 stays hidden. After 90 frames the
// announcement is gone, the slots show their chests and the new mark on slot 1 is cleared.
TEST_F(MenuChestsTest, NewlyWonChestsAreAnnouncedThenFlyIntoTheirSlots) {
  Start("0,-1,-1");
  // Two levels cleared since the menu last looked.
  rewards()->GetTreasureBox();
  rewards()->GetTreasureBox();
  Frames(1);
  EXPECT_FALSE(Shown(menu()->Img_LvBaoxiang(1)->gameObject())) << "not shown before it is announced";
  menu()->CheckIsNewTreasureBox();
  EXPECT_TRUE(Shown(menu()->obtainLvBox()));
  EXPECT_TRUE(Shown(menu()->gameObject()->FindChild("obtainLvBox/mask/BoxPool/Box2")));
  EXPECT_TRUE(Shown(menu()->gameObject()->FindChild("obtainLvBox/mask/BoxPool/Box3")));
  EXPECT_FALSE(Shown(menu()->gameObject()->FindChild("obtainLvBox/mask/BoxPool/Box1")));
  Frames(90);
  EXPECT_FALSE(Shown(menu()->obtainLvBox()));
  EXPECT_TRUE(Shown(menu()->Img_LvBaoxiang(1)->gameObject()));
  EXPECT_TRUE(Shown(menu()->Img_LvBaoxiang(2)->gameObject()));
  EXPECT_FALSE(rewards()->IsGetNewTreasureBoxs()[1]);
}

}  // namespace
