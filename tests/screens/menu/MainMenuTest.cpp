/*
 * Checks what a returning player sees on the main menu and where its buttons lead. Each test names
 * the level scenes that exist, launches with a chosen save and then presses real buttons or keys.
 * Play passes through the garage, whose Select either starts the level or, when the garage was
 * opened for browsing, returns to the menu. Scene changes are queued, so Settle has to run before
 * a test asks whether a scene is loaded. Levels are stored from 0 and shown from 1.
 */
#include <gtest/gtest.h>

#include "config/GameDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/GameGoldManager.h"
#include "game/GameManager.h"
#include "game/Profile.h"
#include "level/LevelManager.h"
#include "screens/UIPanel_Adventure.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UIPanel_Seting.h"
#include "screens/menu/MenuFixture.h"

using namespace GameCore;
using GameCode::UIPanel_Battle;
using GameCode::UIPanel_Main;

namespace {

using MainMenuTest = MenuTests::MenuTest;

// A scene that is not loaded is looked up as null, so this also serves to prove that a level has
// not started.
bool SceneLoaded(const std::string& name) { return Engine::SceneManager::GetSceneByName(name) != nullptr; }

// The save sets the balances and the car but no level, so the button reads "Level 1". The car loop
// checks each picture against the selected index 2, which catches a second car left visible as
// well as a wrong one.
TEST_F(MainMenuTest, AReturningPlayerSeesTheHomeScreenWithBalancesCarAndNextLevel) {
  WithLevelScenes({"Level_01"});
  StartAtMenu(R"({"IsShowMainGuid": false, "GoldCount": 1250, "DiamondCount": 7, "CurSelectPlayerCarID": 2})");
  UIPanel_Main* m = menu();
  Engine::GameObject* title = m->gameObject()->FindChild("Title/Txt_Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<Engine::Text>()->text, "TUMBLE ROAD");
  EXPECT_EQ(m->GoldNum()->text, "1250");
  EXPECT_EQ(m->DiamondNum()->text, "7");
  EXPECT_EQ(m->LevelText()->text, "Level 1");
  // Exactly the selected car stands on the road.
  Engine::GameObject* cars = m->gameObject()->FindChild("CarRoot/Img_Car");
  ASSERT_NE(cars, nullptr);
  for (int i = 0; i < cars->transform()->childCount(); ++i)
    EXPECT_EQ(cars->transform()->GetChild(i)->gameObject()->activeInHierarchy(), i == 2) << "car picture " << i;
  EXPECT_EQ(Game::GameManager()->GameState, GameCode::E_GameState::GameState_Ready);
  // A balance change reaches the counter through the bus.
  Frames(2);
  // The counter is read right after the call with no frame between, so the change has to arrive
  // during AddGold itself: 1250 + 50 = 1300.
  Game::GoldManager()->AddGold(50, AwardType::Debug);
  EXPECT_EQ(m->GoldNum()->text, "1300");
}

// UnLockLevel 1 is the second level: the button says "Level 2", the garage holds index 1 and the
// scene is Level_02. The scene is checked before and after Select, because the garage alone must
// not start it.
TEST_F(MainMenuTest, PlayLeadsThroughTheGarageIntoTheNextLevel) {
  WithLevelScenes({"Level_01", "Level_02"});
  StartAtMenu(R"({"IsShowMainGuid": false, "UnLockLevel": 1})");
  EXPECT_EQ(menu()->LevelText()->text, "Level 2");
  Tap(menu()->Btn_StartGame());
  // The garage comes first, ready to start that level with the car picked there.
  auto* garage = ui()->GetPanel<GameCode::UIPanel_SelectCar>();
  ASSERT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_SelectCar>());
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Main>());
  EXPECT_TRUE(garage->IsEnterGame());
  EXPECT_FALSE(garage->IsEnterEndless());
  EXPECT_EQ(garage->Level(), 1);
  EXPECT_EQ(garage->SelectLabel()->text, "DRIVE");
  EXPECT_FALSE(SceneLoaded("Level_02"));
  Tap(garage->Btn_Select());
  Settle();
  EXPECT_FALSE(ui()->IsActionPanel<GameCode::UIPanel_SelectCar>());
  EXPECT_TRUE(SceneLoaded("Level_02"));
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Battle>());
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Main>());
  EXPECT_EQ(Game::LevelManager()->CurLoadLevel(), 1);
  EXPECT_EQ(Game::GameManager()->GameState, GameCode::E_GameState::GameState_Battle);
}

// PressKey sends the key down, runs a frame, releases it and runs another. The first Return must
// therefore open the garage without also pressing Select there, and a second full press is needed
// to drive.
TEST_F(MainMenuTest, TheKeyboardPressesPlayAndTheGaragesSelectToo) {
  WithLevelScenes({"Level_01"});
  StartAtMenu();
  PressKey(Engine::KeyCode::Return);
  EXPECT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_SelectCar>());
  EXPECT_FALSE(SceneLoaded("Level_01")) << "the key that opened the garage pressed nothing in it";
  PressKey(Engine::KeyCode::Return);
  Settle();
  EXPECT_TRUE(SceneLoaded("Level_01"));
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Battle>());
}

// With an empty list the build settings hold just the boot and game scenes, so Level_01 cannot be
// loaded. Play is tapped alone here, because the menu must stay up and not give way to the garage.
TEST_F(MainMenuTest, ALevelWithoutASceneKeepsTheMenuAndSaysSo) {
  WithLevelScenes({});
  StartAtMenu();
  Tap(menu()->Btn_StartGame());
  Settle();
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Main>());
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Battle>());
  EXPECT_EQ(ToastText(), "Level 1 is not ready yet");
}

// Each pass has to end back on the menu, or the next button would be tapped on a hidden screen;
// the ASSERT checks stop the test in that case. Settings differ from the hub in that the menu
// stays active beneath them.
TEST_F(MainMenuTest, BothAdventureButtonsOpenTheHubAndSettingsOpenOverTheMenu) {
  WithLevelScenes({"Level_01"});
  StartAtMenu();
  for (Engine::Button* button : {menu()->Btn_Zhangjie(), menu()->Btn_Adventure()}) {
    Tap(button);
    ASSERT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_Adventure>());
    EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Main>());
    Tap(ui()->GetPanel<GameCode::UIPanel_Adventure>()->Btn_Back());
    ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Main>());
  }
  Tap(menu()->Btn_Set());
  EXPECT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_Seting>());
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Main>());
}

// The same Select button serves both ways into the garage. Opened from a car button, IsEnterGame
// is false, the label reads "SELECT" where Play gives "DRIVE", and pressing it brings the menu
// back.
TEST_F(MainMenuTest, BothCarButtonsOpenTheGarageToBrowseAndItsSelectComesBack) {
  WithLevelScenes({"Level_01"});
  StartAtMenu();
  for (Engine::Button* button : {menu()->Btn_Flushed(), menu()->Btn_Car()}) {
    Tap(button);
    auto* garage = ui()->GetPanel<GameCode::UIPanel_SelectCar>();
    ASSERT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_SelectCar>());
    EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Main>());
    EXPECT_FALSE(garage->IsEnterGame());
    EXPECT_EQ(garage->SelectLabel()->text, "SELECT");
    Tap(garage->Btn_Select());
    // Gives a level load that was queued by mistake the time to finish, so that the scene check
    // below would notice it.
    Settle();
    EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Main>());
    EXPECT_FALSE(SceneLoaded("Level_01")) << "browsing starts no level";
  }
}

// The stored level may run past a shorter table: the button shows and plays the last one.
struct ClampCase {
  // The stored index, counted from 0. It may lie past the end of the table.
  int unlock;
  const char* shown;
  const char* scene;
};
void PrintTo(const ClampCase& c, std::ostream* os) { *os << "UnLockLevel " << c.unlock; }
class MenuLevelClampTest : public MenuTests::MenuTest, public ::testing::WithParamInterface<ClampCase> {};

// The short table replaces the copied one before the launch. A stored 5 against two rows is held
// to the last index, 1, so the button shows "Level 2" and Level_02 starts. The stored value must
// still be 5 afterwards, so that the clamp affects what is shown and played and not the save.
TEST_P(MenuLevelClampTest, ShowsAndStartsALevelTheTableHas) {
  const ClampCase c = GetParam();
  // A two-level table.
  WriteFile("assets/Config/Json/LevelConfig.json", R"({"LevelInfos": [
    {"LevelID": 0, "BgImgPath": "", "GameImgPath": "", "LevelRankingList": [1, 2, 3, 4, 5], "RankingPlayerFlag": [0, 1, 2, 3, 4], "LevelName": "Level_01", "DeductBloodEverySecond": 2, "LevelCurrentMascotCount": 0, "LevelMaxMascotCount": 3},
    {"LevelID": 1, "BgImgPath": "", "GameImgPath": "", "LevelRankingList": [1, 2, 3, 4, 5], "RankingPlayerFlag": [0, 1, 2, 3, 4], "LevelName": "Level_02", "DeductBloodEverySecond": 2, "LevelCurrentMascotCount": 0, "LevelMaxMascotCount": 3}]})");
  WithLevelScenes({"Level_01", "Level_02"});
  StartAtMenu(std::string(R"({"IsShowMainGuid": false, "UnLockLevel": )") + std::to_string(c.unlock) + "}");
  EXPECT_EQ(menu()->LevelText()->text, c.shown);
  PlayFromMenu();
  Settle();
  EXPECT_TRUE(SceneLoaded(c.scene));
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Battle>());
  // The stored progress is left as it was.
  EXPECT_EQ(Game::Profile()->UnLockLevel(), c.unlock);
}

// One case before the last row, one exactly on it and one past it, which covers both sides of the
// clamp.
INSTANTIATE_TEST_SUITE_P(Levels, MenuLevelClampTest,
                         ::testing::Values(ClampCase{0, "Level 1", "Level_01"}, ClampCase{1, "Level 2", "Level_02"},
                                           ClampCase{5, "Level 2", "Level_02"}),
                         [](const auto& info) { return "UnLockLevel" + std::to_string(info.param.unlock); });

}  // namespace
