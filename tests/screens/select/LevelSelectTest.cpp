/*
 * Drives the level selection panel and the adventure hub in front of it by clicks from the main
 * menu, and checks what they show and where they lead. Each test first sets the size of the level
 * table, then starts at the menu with a saved profile, and then opens the story list or the
 * endless maps, which are two modes of the same panel. Progress comes from three places: the
 * profile text, the mascot counts in GameDataManager and the values in PlayerPrefs. Level indices
 * count from zero, while the labels a player reads count from one.
 */
#include <gtest/gtest.h>

#include "config/Consts.h"
#include "config/GameDataManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "game/GameGoldManager.h"
#include "game/Profile.h"
#include "level/LevelManager.h"
#include "screens/EndlessLevelItem.h"
#include "screens/LvChildCell.h"
#include "screens/UIPanel_Adventure.h"
#include "screens/UIPanel_OpenReWrds.h"
#include "screens/UIPanel_SelectCar.h"
#include "screens/UPanel_SelectLv.h"
#include "screens/select/SelectFixture.h"

using namespace GameCode;
using Engine::PlayerPrefs;

namespace {

class LevelSelectTest : public SelectTests::SelectTest {
 protected:
  static UPanel_SelectLv* levels() { return ui()->GetPanel<UPanel_SelectLv>(); }
  static UIPanel_Adventure* adventure() { return ui()->GetPanel<UIPanel_Adventure>(); }
  // Menu -> adventure -> story levels, as a player taps.
  static void OpenLevelList() {
    Click(menu()->Btn_Zhangjie());
    // A failed ASSERT leaves only this helper: the test is marked as failed, but its body carries
    // on after the call.
    ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Adventure>());
    Click(adventure()->Btn_Level.get());
    ASSERT_TRUE(ui()->IsActionPanel<UPanel_SelectLv>());
    Frames(2);
  }
  // Takes the hub's other button to the same UPanel_SelectLv, this time showing the endless maps.
  static void OpenEndless() {
    Click(menu()->Btn_Zhangjie());
    Click(adventure()->Btn_Adventure.get());
    ASSERT_TRUE(ui()->IsActionPanel<UPanel_SelectLv>());
    Frames(2);
  }
  // Null when the list has no cell for the index or the cell lacks the component, so tests that
  // may meet this assert the result first.
  static LvChildCell* Cell(int index) {
    Engine::GameObject* cell = levels()->_levelScrollView->GetCell(index);
    return cell ? cell->GetComponent<LvChildCell>() : nullptr;
  }
};

TEST_F(LevelSelectTest, OpensOnTheHighestUnlockedLevelWithTheLevelsUpToItOpen) {
  WithLevels(12);
  // The value is an index: 3 opens levels 0 to 3, four in all, and index 3 is the one selected.
  StartAtMenu(R"({"IsShowMainGuid": false, "UnLockLevel": 3})");
  OpenLevelList();
  EXPECT_EQ(levels()->SelectIndex(), 3);
  EXPECT_EQ(levels()->Txt_Chapter()->text, "Chapter 1  -  Levels 1-10");
  Engine::ScrollList* list = levels()->_levelScrollView.get();
  // Makes sure the loop below checks something; with no visible cells it would pass without a
  // single comparison.
  ASSERT_GE(list->visibleIndices().size(), 3u);
  for (int i : list->visibleIndices()) {
    LvChildCell* cell = Cell(i);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->isUnlock, i <= 3) << "level " << i;
    EXPECT_EQ(cell->Img_Lock->activeSelf(), i > 3) << "level " << i;
    EXPECT_EQ(cell->Img_TrophyLock->activeSelf(), i > 3) << "level " << i;
    // The label counts from one and the object name from zero: index 3 reads "Level  4" on an
    // object called Level_3.
    EXPECT_EQ(cell->Txt_Level->text, "Level  " + std::to_string(i + 1));
    EXPECT_EQ(cell->gameObject()->name(), "Level_" + std::to_string(i));
  }
}

TEST_F(LevelSelectTest, TheArrowsStepTheSelectionAndStopAtBothEnds) {
  WithLevels(12);
  StartAtMenu(R"({"IsShowMainGuid": false, "UnLockLevel": 11})");
  OpenLevelList();
  EXPECT_EQ(levels()->SelectIndex(), 11);
  // Chapters hold ten levels, so index 11 falls in the second, whose range is cut short at 12
  // where the table ends.
  EXPECT_EQ(levels()->Txt_Chapter()->text, "Chapter 2  -  Levels 11-12");
  Click(levels()->Btn_Next());
  EXPECT_EQ(levels()->SelectIndex(), 11) << "the last level stays selected";
  // Eleven clicks bring index 11 down to 0; the other two push against the end.
  for (int i = 0; i < 13; ++i) Click(levels()->Btn_Rev());
  EXPECT_EQ(levels()->SelectIndex(), 0) << "the first level stays selected";
  EXPECT_EQ(levels()->Txt_Chapter()->text, "Chapter 1  -  Levels 1-10");
  // One click forward reaches 1, so the surplus clicks at the end were not counted up below zero.
  Click(levels()->Btn_Next());
  EXPECT_EQ(levels()->SelectIndex(), 1);
}

TEST_F(LevelSelectTest, ProgressPastTheTableOpensOnItsLastLevel) {
  WithLevels(4);
  StartAtMenu(R"({"IsShowMainGuid": false, "UnLockLevel": 40})");
  OpenLevelList();
  EXPECT_EQ(levels()->SelectIndex(), 3);
  // The selection is limited to index 3 for display only; the limit is not written back to the
  // profile.
  EXPECT_EQ(GameCore::Game::Profile()->UnLockLevel(), 40) << "the stored progress is kept";
}

TEST_F(LevelSelectTest, CellsShowTheBestMascotCountAndItsTrophy) {
  // The second argument is the number of mascots in a level, seen after the slash in the texts
  // below.
  WithLevels(6, 5);
  StartAtMenu(R"({"IsShowMainGuid": false, "UnLockLevel": 2})");
  GameDataManager::GetInstance()->UpdateLevelGatherMascotCount(1, 5);
  GameDataManager::GetInstance()->UpdateLevelGatherMascotCount(2, 2);
  OpenLevelList();
  struct Case {
    int level;
    const char* text;
    bool trophy, full, locked;
  };
  // One row for each state: all 5 gathered shows the full trophy, 2 of 5 the plain one, and level
  // 3 lies past the unlocked index 2, so it shows the lock.
  for (const Case& c : {Case{1, "<color=yellow>5/5</color>", false, true, false},
                        Case{2, "<color=red>2/5</color>", true, false, false},
                        Case{3, "<color=red>0/5</color>", false, false, true}}) {
    LvChildCell* cell = Cell(c.level);
    ASSERT_NE(cell, nullptr) << "level " << c.level;
    EXPECT_EQ(cell->Txt_Mascot->text, c.text) << "level " << c.level;
    EXPECT_EQ(cell->Img_Trophy->activeSelf(), c.trophy) << "level " << c.level;
    EXPECT_EQ(cell->Img_TrophyMax->activeSelf(), c.full) << "level " << c.level;
    EXPECT_EQ(cell->Img_TrophyLock->activeSelf(), c.locked) << "level " << c.level;
  }
  // The text's own colour is checked apart from the markup inside the string. Channels run from 0
  // to 1, so 235 of 255 is about 0.92.
  EXPECT_FLOAT_EQ(Cell(1)->Txt_Mascot->color->g, 235.0f / 255);
}

TEST_F(LevelSelectTest, ALockedLevelSaysWhatOpensItAndAnOpenOneStarts) {
  WithLevels(6);
  StartAtMenu(R"({"IsShowMainGuid": false, "UnLockLevel": 1})");
  OpenLevelList();
  ASSERT_NE(Cell(2), nullptr);
  Click(Cell(2)->Btn_Cell.get());
  EXPECT_EQ(ToastText(), "Unlocked after completing all levels in Chapter <color=red>2</color>");
  // The tap on the locked cell must leave the list open, otherwise the next click would have no
  // cell to land on.
  EXPECT_TRUE(ui()->IsActionPanel<UPanel_SelectLv>());
  Click(Cell(1)->Btn_Cell.get());
  EXPECT_FALSE(ui()->IsActionPanel<UPanel_SelectLv>());
  // The garage comes first, and its select button starts the level picked.
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_SelectCar>());
  Click(ui()->GetPanel<UIPanel_SelectCar>()->Btn_Select());
  Settle();
  // The scene name counts from one and CurLoadLevel from zero, so the cell with index 1 gives
  // Level_02 and 1.
  EXPECT_NE(Engine::SceneManager::GetSceneByName("Level_02"), nullptr);
  EXPECT_EQ(GameCore::Game::LevelManager()->CurLoadLevel(), 1);
}

TEST_F(LevelSelectTest, TheMascotChestOpensWhenTheGoalIsReachedAndIsPaidThroughTheChestScreen) {
  WithLevels(6, 12);
  StartAtMenu(R"({"IsShowMainGuid": false, "UnLockLevel": 5, "GoldCount": 100})");
  GameDataManager::GetInstance()->UpdateLevelGatherMascotCount(0, 4);
  OpenLevelList();
  UPanel_SelectLv* p = levels();
  // The count is summed over the levels and measured against the current goal: 4 of 10 here, and 4
  // + 7 = 11 once the second level is recorded, which passes it.
  EXPECT_EQ(p->Txt_totalMascotCount->text, "<color=red>4</color> / <color=black>10</color>");
  EXPECT_FALSE(p->Img_Baoxiang->gameObject()->activeSelf());
  EXPECT_TRUE(p->Img_BaoxiangMask->gameObject()->activeSelf());
  EXPECT_EQ(p->Txt_GoldCountHint->text, "300");

  GameDataManager::GetInstance()->UpdateLevelGatherMascotCount(1, 7);
  // The panel stays open, so this frame is what lets it pick up the new count.
  Frames(1);
  EXPECT_EQ(p->Txt_totalMascotCount->text, "<color=black>11</color> / <color=black>10</color>");
  ASSERT_TRUE(p->Img_Baoxiang->gameObject()->activeSelf());
  EXPECT_TRUE(p->AdventurGoldHint->activeSelf());
  Click(p->Img_Baoxiang.get());
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_OpenReWrds>());
  auto* chest = ui()->GetPanel<UIPanel_OpenReWrds>();
  EXPECT_EQ(chest->AddGold(), 300);
  // Nothing is taken before the chest screen pays.
  EXPECT_EQ(PlayerPrefs::GetInt(Consts::GatherMascotBaoXiang, 0), 0);
  // The back button appears only after a while. The limit of 300 rounds keeps a button that never
  // shows from hanging the test.
  for (int i = 0; i < 300 && !chest->Btn_Back()->gameObject()->activeInHierarchy(); ++i) Frames(1);
  Click(chest->Btn_Back());
  Frames(2);
  // The 100 in the profile plus the chest's 300.
  EXPECT_EQ(GameCore::Game::GoldManager()->Gold(), 400);
  // The stored number counts the rewards taken, and so selects the next goal. The mascots are not
  // spent: the same 11 now stand against 30, and the chest is shut again.
  EXPECT_EQ(PlayerPrefs::GetInt(Consts::GatherMascotBaoXiang, 0), 1);
  EXPECT_EQ(p->Txt_totalMascotCount->text, "<color=red>11</color> / <color=black>30</color>");
  EXPECT_FALSE(p->Img_Baoxiang->gameObject()->activeSelf());
}

TEST_F(LevelSelectTest, WithEveryCollectionRewardTakenTheCounterSaysSo) {
  WithLevels(3);
  StartAtMenu();
  // Read from the table rather than written as a number, so the test still means "all taken" when
  // rewards are added.
  const int rows = static_cast<int>(GameDataManager::GetInstance()->AllMascotGatherLevelBaoXiangDict().size());
  PlayerPrefs::SetInt(Consts::GatherMascotBaoXiang, rows);
  OpenLevelList();
  // The text says that all collection rewards have been completed.
  EXPECT_EQ(levels()->Txt_totalMascotCount->text, "已完成所有收集奖励");
  EXPECT_FALSE(levels()->Img_Baoxiang->gameObject()->activeSelf());
  EXPECT_TRUE(levels()->Img_BaoxiangMask->gameObject()->activeSelf());
}

TEST_F(LevelSelectTest, EndlessCardsShowBestDistancesAndLocks) {
  WithLevels(30);
  StartAtMenu(R"({"IsShowMainGuid": false, "UnLockLevel": 25})");
  PlayerPrefs::SetInt("EndlessLevel_0_MaxDistance", 812);
  PlayerPrefs::SetInt("EndlessLevel_1_MaxDistance", 95);
  PlayerPrefs::SetInt("IsUnlockNewAdventure", 1);
  Click(menu()->Btn_Zhangjie());
  // The hub shows the sum over the maps, 812 + 95 = 907.
  EXPECT_EQ(adventure()->Txt_Distance->text, "907 M");
  EXPECT_EQ(adventure()->Txt_levelprogress->text, "level progress:25");
  EXPECT_TRUE(adventure()->AdventureHint->activeSelf());
  Click(adventure()->Btn_Adventure.get());
  // The default of 1 makes a missing key fail too: the flag must really be stored as 0 when the
  // maps are opened.
  EXPECT_EQ(PlayerPrefs::GetInt("IsUnlockNewAdventure", 1), 0);
  ASSERT_TRUE(ui()->IsActionPanel<UPanel_SelectLv>());
  const auto& cards = levels()->EndLessLevelList();
  // Has to stop the test on a mismatch, because the loop below indexes three cards without further
  // checks.
  ASSERT_EQ(cards.size(), 3u);
  struct Case {
    bool unlocked;
    const char* distance;
  };
  // The third map is still locked at progress 25. Its empty distance is a filler that is never
  // compared.
  const Case cases[3] = {{true, "812 M"}, {true, "95 M"}, {false, ""}};
  for (size_t i = 0; i < 3; ++i) {
    EndlessLevelItem* card = cards[i].get();
    EXPECT_EQ(card->isUnlock, cases[i].unlocked) << "map " << i;
    EXPECT_EQ(card->Lock()->activeSelf(), !cases[i].unlocked) << "map " << i;
    if (cases[i].unlocked) {
      EXPECT_EQ(card->Distance()->text, cases[i].distance) << "map " << i;
    }
  }
  EXPECT_FALSE(levels()->_levelScrollView->gameObject()->activeSelf());
  EXPECT_FALSE(levels()->mascot->activeSelf());
  // The locked map ignores the tap.
  Click(cards[2]->Button());
  EXPECT_TRUE(ui()->IsActionPanel<UPanel_SelectLv>());
}

TEST_F(LevelSelectTest, AMapNeverDrivenShowsNoDistance) {
  WithLevels(8);
  StartAtMenu(R"({"IsShowMainGuid": false, "UnLockLevel": 6})");
  OpenEndless();
  // No distance was stored for the map, so it counts as zero, on the card and in the hub's total
  // alike.
  EXPECT_EQ(levels()->EndLessLevelList()[0]->Distance()->text, "0 M");
  Click(levels()->Btn_Chapter());
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Adventure>());
  EXPECT_EQ(adventure()->Txt_Distance->text, "0 M");
  Click(adventure()->Btn_Back());
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Main>());
  // Checks that the hub is closed as well, not merely left open with the menu.
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Adventure>());
}

}  // namespace
