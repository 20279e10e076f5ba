#include <gtest/gtest.h>

#include "config/GameDataManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/ScrollList.h"
#include "game/Profile.h"
#include "screens/LvChildCell.h"
#include "screens/UIPanel_Adventure.h"
#include "screens/UPanel_SelectLv.h"
#include "screens/select/SelectFixture.h"

using namespace GameCode;

namespace {

using LevelSelectTest = SelectTests::SelectTest;

UPanel_SelectLv* levels() { return GameCore::Game::UIManager()->GetPanel<UPanel_SelectLv>(); }

TEST_F(LevelSelectTest, OpensOnTheHighestUnlockedLevel) {
  WithLevels(12);
  StartAtMenu(R"({"IsShowMainGuid": false, "UnLockLevel": 3})");
  Click(menu()->Btn_Zhangjie());
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Adventure>());
  Click(ui()->GetPanel<UIPanel_Adventure>()->Btn_Level.get());
  ASSERT_TRUE(ui()->IsActionPanel<UPanel_SelectLv>());
  Frames(2);
  UPanel_SelectLv* p = levels();
  EXPECT_EQ(p->SelectIndex(), 3);
  Engine::ScrollList* list = p->_levelScrollView.get();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->visibleIndices().empty());
  for (int i : list->visibleIndices()) {
    auto* cell = list->GetCell(i)->GetComponent<LvChildCell>();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->isUnlock, i <= 3) << "level " << i;
    EXPECT_EQ(cell->Img_Lock->activeSelf(), i > 3) << "level " << i;
    EXPECT_EQ(cell->Txt_Level->text, "Level  " + std::to_string(i + 1));
  }
}

}  // namespace
