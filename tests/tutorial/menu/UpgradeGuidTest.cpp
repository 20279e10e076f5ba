// The garage's first-visit guide: the engine part, then its Upgrade button.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameGoldManager.h"
#include "game/GameManager.h"
#include "game/Profile.h"
#include "screens/SelectCarUpgradePanel.h"
#include "screens/UIPanel_SelectCar.h"
#include "screens/menu/MenuFixture.h"
#include "tutorial/Guid_Upgrade.h"
#include "tutorial/GuidanceManager.h"

using GameCode::UpgradeStep;
using GameCode::UpgradeType;

namespace {

// These tests open the garage from the menu and take its guide through both steps, once by touch
// and once by keyboard. OpenGarage writes the save and has to come first, since the other helpers
// read the live panel and guide. Taps are queued as raw pointer events at screen points, so they
// meet whatever the guide lays over the garage, just as a finger would. Results are read from the
// gold, the stored engine level and the profile flag.
class UpgradeGuidTest : public MenuTests::MenuTest {
 protected:
  // A player back from the first levels with gold to spend, who opens the garage.
  void OpenGarage(int gold) {
    WithLevelScenes({"Level_01", "Level_02"});
    // The text stops after "GoldCount": so that the number and closing brace can be added; 1000
    // gives "GoldCount": 1000}. IsShowUpGradeGuid is not in the save, so the guide depends on the
    // profile's default for it.
    StartAtMenu(R"({"IsShowMainGuid": false, "IsShowMainMenuGuid": false, "UnLockLevel": 1, "GoldCount": )" +
                std::to_string(gold) + "}");
    Tap(menu()->Btn_Car());
    ASSERT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_SelectCar>());
    Frames(40);  // the guide grows in
  }
  static GameCode::UIPanel_SelectCar* garage() { return ui()->GetPanel<GameCode::UIPanel_SelectCar>(); }
  // Null means that no step is current or that the current one is of another type, so the tests
  // can use it for "this guide is over".
  static GameCode::Guid_Upgrade* Guide() {
    auto* guidance = GameCore::Game::GuidanceManager();
    return guidance ? dynamic_cast<GameCode::Guid_Upgrade*>(guidance->CurrentGuid()) : nullptr;
  }
  static Engine::Rect RectOf(Engine::Component* c) {
    return dynamic_cast<Engine::RectTransform*>(c->transform())->worldRect();
  }
  static void TapAt(Engine::Vector2 at) {
    Engine::Input::QueuePointerDown(0, at);
    Frames(1);
    Engine::Input::QueuePointerUp(0, at);
    Frames(1);
  }
  // Only the centres are compared, within one unit, and the guide must be showing because it is
  // not checked here.
  static void ExpectRinged(Engine::Component* control) {
    const Engine::Rect focus = Guide()->FocusRect();
    const Engine::Rect target = RectOf(control);
    EXPECT_NEAR(focus.center().x, target.center().x, 1);
    EXPECT_NEAR(focus.center().y, target.center().y, 1);
  }
  static int Gold() { return GameCore::Game::GoldManager()->Gold(); }
};

TEST_F(UpgradeGuidTest, TwoTapsOpenTheEngineSheetAndBuyTheFirstUpgrade) {
  OpenGarage(1000);
  ASSERT_NE(Guide(), nullptr);
  EXPECT_EQ(Guide()->CurStep(), UpgradeStep::OpenUpgradePanel);
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1) << "the garage is not slowed";
  EXPECT_EQ(Guide()->Message(), "Click the button to open the engine upgrade screen");
  ExpectRinged(garage()->PartButton(UpgradeType::Engine));
  // A tap on the garage's back button, outside the ring, does nothing.
  TapAt(RectOf(garage()->Btn_Back()).center());
  EXPECT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_SelectCar>());
  EXPECT_EQ(Guide()->CurStep(), UpgradeStep::OpenUpgradePanel);
  TapAt(*Guide()->TapPoint());
  ASSERT_NE(Guide(), nullptr);
  EXPECT_EQ(Guide()->CurStep(), UpgradeStep::ClickUpgrade);
  ASSERT_TRUE(garage()->UpgradePanel()->IsOpen());
  EXPECT_EQ(garage()->UpgradePanel()->CurOpenType(), UpgradeType::Engine);
  // The second message types itself in over three seconds.
  const std::string second = "Click the Upgrade button to upgrade vehicle properties";
  EXPECT_LT(Guide()->Message().size(), second.size());
  // At sixty frames a second this is about 3.3 seconds, just past the typing time.
  Frames(200);
  EXPECT_EQ(Guide()->Message(), second);
  Frames(10);
  ExpectRinged(garage()->UpgradePanel()->Btn_Buy.get());
  // Both reads use the same default of 1, so a car with no stored level must go from 1 to 2. The
  // key has to match the game's spelling exactly, "Levle" included.
  const int level = Engine::PlayerPrefs::GetInt("PlayerCar_Engine_Levle_ID_0", 1);
  const int gold = Gold();
  TapAt(*Guide()->TapPoint());
  EXPECT_LT(Gold(), gold) << "the upgrade was bought";
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("PlayerCar_Engine_Levle_ID_0", 1), level + 1);
  // The two waits bracket the one-second ending: after 30 frames the guide must still be there,
  // after 70 it must be gone.
  Frames(30);
  ASSERT_NE(Guide(), nullptr) << "it ends a second later";
  Frames(40);
  EXPECT_EQ(Guide(), nullptr);
  EXPECT_FALSE(GameCore::Game::Profile()->IsShowUpGradeGuid());
  EXPECT_EQ(GameCore::Game::GameManager()->GameState, GameCode::E_GameState::GameState_Ready);
  // The garage is the player's again.
  Tap(garage()->Btn_Back());
  EXPECT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_Main>());
}

TEST_F(UpgradeGuidTest, TheKeyboardGoesThroughTheSameTwoSteps) {
  OpenGarage(1000);
  ASSERT_NE(Guide(), nullptr);
  PressKey(Engine::KeyCode::Return);
  ASSERT_NE(Guide(), nullptr);
  EXPECT_EQ(Guide()->CurStep(), UpgradeStep::ClickUpgrade);
  EXPECT_TRUE(garage()->UpgradePanel()->IsOpen());
  const int gold = Gold();
  // This press does not wait for the second message to finish typing, unlike the tap test, so the
  // purchase must work without that wait.
  PressKey(Engine::KeyCode::Return);
  EXPECT_LT(Gold(), gold);
  Frames(80);
  EXPECT_EQ(Guide(), nullptr);
}

}  // namespace
