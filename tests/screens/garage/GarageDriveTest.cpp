#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UPanel_SelectLv.h"
#include "screens/garage/GarageFixture.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarInfo.h"

using namespace GarageTests;
using GameCode::UpgradeType;

namespace {

GameCode::PlayerCarController* Car() { return GameCore::Game::PlayerManager()->CurPlayerCar(); }

class GarageDriveTest : public GarageTest {
 protected:
  // Play from the menu through the garage, hold the accelerator for three seconds and
  // tell how far the car went.
  float DriveFromMenu() {
    PlayFromMenu();
    for (int i = 0; i < 300 && !(Car() && ui()->IsActionPanel<GameCode::UIPanel_Battle>()); ++i) Frames(1);
    EXPECT_NE(Car(), nullptr);
    if (!Car()) return 0;
    Frames(30);  // settled on its wheels
    const float start = Car()->transform()->position().x;
    Engine::Input::QueueKey(Engine::KeyCode::D, true);
    Frames(180);
    Engine::Input::QueueKey(Engine::KeyCode::D, false);
    Frames(1);
    return Car()->transform()->position().x - start;
  }
  // Leaves the level as the HUD's exit does and goes back to the menu.
  void BackToMenu() {
    GameCore::Game::ExitLevle();
    Settle();
    if (ui()->IsActionPanel<GameCode::UPanel_SelectLv>()) ui()->ClosePanel<GameCode::UPanel_SelectLv>();
    ui()->OpenPanel<GameCode::UIPanel_Main>();
    Frames(1);
  }
};

TEST_F(GarageDriveTest, AHigherEngineLevelDrivesTheSameStretchFasterOnTheSamePedal) {
  StartAtMenu(R"({"IsShowMainGuid": false, "GoldCount": 20000})");
  const float before = DriveFromMenu();
  EXPECT_FLOAT_EQ(Car()->CarInfo()->MaxForwardMotorSpeed(), 1500);
  BackToMenu();
  Tap(menu()->Btn_Car());
  OpenSheet(UpgradeType::Engine);
  for (int level = 1; level < 10; ++level) Buy();
  EXPECT_EQ(sheet()->Txt_Gold->text, "Max");
  Tap(sheet()->Btn_Close.get());
  Tap(garage()->Btn_Back());
  const float after = DriveFromMenu();
  // The top engine row reaches the car.
  EXPECT_FLOAT_EQ(Car()->CarInfo()->MaxForwardMotorSpeed(), 2400);
  EXPECT_FLOAT_EQ(Car()->CarInfo()->MaxForwardDrivingForce(), 10.5f);
  EXPECT_FLOAT_EQ(Car()->CarInfo()->PerFrameForwardDrivingForce(), 0.56f);
  EXPECT_GT(after, before * 1.15f) << "before " << before << ", after " << after;
}

}  // namespace
