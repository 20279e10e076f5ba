#include <gtest/gtest.h>

#include <algorithm>

#include "app/TrackBot.h"
#include "config/PlayerCarDataManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/GameGoldManager.h"
#include "game/Profile.h"
#include "level/LevelController.h"
#include "level/LevelManager.h"
#include "screens/SelectCarUpgradePanel.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UIPanel_Debug.h"
#include "screens/UIPanel_GameSucceeded.h"
#include "screens/UIPanel_SelectCar.h"
#include "screens/UPanel_SelectLv.h"
#include "screens/select/SelectFixture.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarInfo.h"
#include "vehicle/PlayerManager.h"

using namespace GameCode;

namespace {

// The whole loop between levels, played with taps on the real screens and the real
// first levels: a development run, so the developer panel is there to grant gold.
class WholeLoopTest : public SelectTests::SelectTest {
 protected:
  static PlayerCarController* Car() { return GameCore::Game::PlayerManager()->CurPlayerCar(); }
  static UIPanel_SelectCar* garage() { return ui()->GetPanel<UIPanel_SelectCar>(); }
  static UIPanel_Debug* debug() { return ui()->GetPanel<UIPanel_Debug>(); }
  static void WaitForLevel(int level) {
    for (int i = 0; i < 300 && !(Car() && ui()->IsActionPanel<UIPanel_Battle>() &&
                                GameCore::Game::LevelManager()->CurLoadLevel() == level);
         ++i)
      Frames(1);
    ASSERT_NE(Car(), nullptr);
    ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Battle>());
    ASSERT_EQ(GameCore::Game::LevelManager()->CurLoadLevel(), level);
  }
  // Sets the car down just before the finish line and lets the built-in driver hold the
  // accelerator key until the level is won.
  static void DriveOverTheFinish() {
    LevelController* level = LevelController::Instance();
    ASSERT_NE(level, nullptr);
    PlayerCarController* car = Car();
    const Engine::Vector2 from = car->RB()->position();
    const Engine::Vector2 delta{level->Terminus()->position().x - 4 - from.x, 0.5f};
    for (Engine::Rigidbody2D* body : car->gameObject()->GetComponentsInChildren<Engine::Rigidbody2D>()) {
      body->SetPosition(body->position() + delta);
      body->SetVelocity({0, 0});
      body->SetAngularVelocity(0);
    }
    TrackBot bot;
    bool held = false;
    for (int i = 0; i < 600 && !level->IsSucceeding(); ++i) {
      const bool want = Car() && bot.Decide(*Car(), false).accelerator;
      if (want != held) Engine::Input::QueueKey(Engine::KeyCode::D, want);
      held = want;
      Frames(1);
    }
    Engine::Input::QueueKey(Engine::KeyCode::D, false);
    ASSERT_TRUE(level->IsSucceeding());
  }
};

TEST_F(WholeLoopTest, FirstLevelToAnUpgradedSecondCar) {
  Engine::Application::SetDebugBuild(true);
  StartAtMenu(R"({"IsShowMainGuid": false, "IsShowMainMenuGuid": false, "IsShowHpGuid": false,
                  "IsShowMascotGuid": false, "IsShowAcceleratorGuid": false, "IsShowBrakeGuid": false,
                  "IsShowUpGradeGuid": false, "IsShowFlipForwardGuid": false, "IsShowFlipBackGuid": false})");
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Debug>());

  // The first level, from Play through the garage.
  Click(menu()->Btn_StartGame());
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_SelectCar>());
  Click(garage()->Btn_Select());
  WaitForLevel(0);

  // Success, then the next level from the success screen.
  DriveOverTheFinish();
  auto* success = ui()->GetPanel<UIPanel_GameSucceeded>();
  Engine::GameObject* next = success->gameObject()->FindChild("Buttons/Btn_Next");
  ASSERT_NE(next, nullptr);
  for (int i = 0; i < 600 && !(ui()->IsActionPanel<UIPanel_GameSucceeded>() && next->activeInHierarchy() &&
                               !success->IsAnimationProgress());
       ++i)
    Frames(1);
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_GameSucceeded>());
  EXPECT_EQ(GameCore::Game::Profile()->UnLockLevel(), 1) << "winning opened the next level";
  Click(next->GetComponent<Engine::Button>());
  Settle();
  WaitForLevel(1);

  // Back to the menu: the HUD's exit leads to the level list, its home button home.
  Click(ui()->GetPanel<UIPanel_Battle>()->ExitButton());
  Settle();
  ASSERT_TRUE(ui()->IsActionPanel<UPanel_SelectLv>());
  Click(ui()->GetPanel<UPanel_SelectLv>()->Btn_GoMain.get());
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Main>());
  Frames(90);  // the level chest won on the way flies into its slot

  // Gold from the developer panel.
  const int gold = GameCore::Game::GoldManager()->Gold();
  Click(debug()->Btn_Open.get());
  Click(debug()->Btn_AddGold.get());
  Click(debug()->Btn_CloseMask());
  EXPECT_EQ(GameCore::Game::GoldManager()->Gold(), gold + 100000);

  // The garage: buy the second car and drive it.
  Click(menu()->Btn_Car());
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_SelectCar>());
  Click(garage()->Btn_Next());
  Frames(30);
  ASSERT_EQ(garage()->CurSelectCarID(), 1);
  Click(garage()->Btn_Play());
  Frames(2);
  Click(garage()->Btn_Select());
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Main>());
  ASSERT_EQ(GameCore::Game::PlayerManager()->CurSelectPlayerCarID(), 1);

  // Its engine, one level up.
  Click(menu()->Btn_Car());
  Frames(30);
  Click(garage()->PartButton(UpgradeType::Engine));
  SelectCarUpgradePanel* sheet = garage()->gameObject()->GetComponentInChildren<SelectCarUpgradePanel>();
  ASSERT_NE(sheet, nullptr);
  Click(sheet->Btn_Buy.get());
  Frames(61);
  Click(sheet->Btn_Close.get());
  Click(garage()->Btn_Back());
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Main>());

  // A level with it: the car drives on the engine's second row.
  Click(menu()->Btn_StartGame());
  Click(garage()->Btn_Select());
  Settle();
  for (int i = 0; i < 300 && !(Car() && ui()->IsActionPanel<UIPanel_Battle>()); ++i) Frames(1);
  ASSERT_NE(Car(), nullptr);
  const PlayerCarData& data = GameCore::Game::PlayerManager()->AllCarDataManager()->GetPlayerCarDataByID(1);
  auto row = std::find_if(data.Level_Engine.begin(), data.Level_Engine.end(), [](const Level_EngineItem& r) { return r.Level == 2; });
  ASSERT_NE(row, data.Level_Engine.end());
  ASSERT_NE(row->MaxForwardMotorSpeed, data.Level_Engine.front().MaxForwardMotorSpeed) << "the rows differ";
  EXPECT_FLOAT_EQ(Car()->CarInfo()->MaxForwardMotorSpeed(), static_cast<float>(row->MaxForwardMotorSpeed));
  EXPECT_FLOAT_EQ(Car()->CarInfo()->MaxForwardDrivingForce(), static_cast<float>(row->MaxForwardDrivingForce));
  EXPECT_EQ(GameCore::Game::PlayerManager()->CurSelectPlayerCarID(), 1);
}

}  // namespace
