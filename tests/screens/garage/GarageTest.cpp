#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollList.h"
#include "game/GameManager.h"
#include "screens/SelectCarPurchase.h"
#include "screens/garage/GarageFixture.h"

using namespace GarageTests;
using Engine::PlayerPrefs;
using GameCode::UpgradeType;

namespace {

Engine::Vector2 ScreenPoint(Engine::Component& c) {
  return Engine::RectTransformUtility::WorldToScreenPoint(dynamic_cast<Engine::RectTransform*>(c.transform()));
}

TEST_F(GarageTest, BrowsingShowsTheCarInUseAndPreviousAndNextWrapAround) {
  OpenGarage(900);
  EXPECT_FALSE(garage()->IsEnterGame());
  EXPECT_EQ(garage()->MaxImum(), 4);
  EXPECT_EQ(garage()->CurSelectCarID(), 0);
  EXPECT_TRUE(Shown(garage()->Img_Select()));
  EXPECT_TRUE(Shown(garage()->Btn_Select()));
  EXPECT_FALSE(Shown(garage()->Btn_Play()));
  EXPECT_EQ(garage()->GoldNum()->text, "900");
  EXPECT_EQ(PlayerPrefs::GetInt("Level_00IsLock"), 1);
  // Previous on the first car shows the last; next on the last shows the first.
  Tap(garage()->Btn_Rev());
  EXPECT_EQ(garage()->CurSelectCarID(), 3);
  EXPECT_FALSE(Shown(garage()->Img_Select()));
  // A car for sale above the balance: its price, and Buy that cannot be pressed.
  EXPECT_FALSE(Shown(garage()->Btn_Select()));
  EXPECT_TRUE(Shown(garage()->Btn_Play()));
  EXPECT_EQ(garage()->PlayPrice()->text, "30000");
  EXPECT_FALSE(garage()->Btn_Play()->interactable());
  EXPECT_FALSE(garage()->PartButton(UpgradeType::Engine)->interactable());
  // Gold that arrives while the car shows makes it buyable at once.
  GameCore::Game::GoldManager()->AddGold(29100, GameCore::AwardType::Debug);
  EXPECT_TRUE(garage()->Btn_Play()->interactable());
  GameCore::Game::GoldManager()->UseCoin(29100);
  EXPECT_FALSE(garage()->Btn_Play()->interactable());
  Tap(garage()->Btn_Play());
  EXPECT_EQ(Gold(), 900);
  EXPECT_FALSE(Unlocked(3));
  Tap(garage()->Btn_Next());
  EXPECT_EQ(garage()->CurSelectCarID(), 0);
  EXPECT_TRUE(Shown(garage()->Img_Select()));
  Frames(60);
  EXPECT_EQ(garage()->scrollView->selectedIndex(), 0) << "the list follows the buttons";
}

TEST_F(GarageTest, BuyingAtExactlyTheBalanceUnlocksTheCarWithoutChoosingItAndSelectThenDoes) {
  OpenGarage(5000);
  Tap(garage()->Btn_Next());
  ASSERT_EQ(garage()->CurSelectCarID(), 1);
  EXPECT_TRUE(garage()->Btn_Play()->interactable());
  Tap(garage()->Btn_Play());
  EXPECT_EQ(Gold(), 0);
  EXPECT_TRUE(Unlocked(1));
  EXPECT_EQ(PlayerPrefs::GetInt("Level_0_1_Unlock"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey(GameCode::SelectCarPurchase::kJournalKey)) << "the purchase finished";
  EXPECT_TRUE(Shown(garage()->Btn_Select()));
  EXPECT_FALSE(Shown(garage()->Btn_Play()));
  EXPECT_EQ(CarInUse(), 0) << "buying does not choose the car";
  EXPECT_EQ(garage()->GoldNum()->text, "0");
  // In browse mode Select returns to the menu with the car in use.
  Tap(garage()->Btn_Select());
  EXPECT_EQ(CarInUse(), 1);
  EXPECT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_Main>());
  EXPECT_FALSE(ui()->IsActionPanel<GameCode::UIPanel_SelectCar>());
  EXPECT_EQ(GameCore::Game::Profile()->CurSelectPlayerCarID(), 1);
}

// However the list moves to a car (a drag, the wheel, the keys), the buttons follow it:
// Select must not stay up on a car for sale.
TEST_F(GarageTest, EveryWayOfMovingTheListRefreshesTheButtons) {
  OpenGarage(900);
  Engine::ScrollList* list = garage()->scrollView.get();
  ASSERT_NE(list, nullptr);
  // The list hangs from its top edge: its middle is half its 390 height lower.
  const Engine::Vector2 middle = ScreenPoint(*list) - Engine::Vector2{0, 195 * (720.0f / 1080.0f)};
  // A drag to the left by one cell and a bit.
  const float cell = 510 * (720.0f / 1080.0f) * 1.0f;
  Engine::Input::QueuePointerDown(0, middle);
  Frames(1);
  for (int i = 1; i <= 6; ++i) {
    Engine::Input::QueuePointerMove(0, {middle.x - cell * 1.1f * i / 6, middle.y});
    Frames(1);
  }
  Frames(30);  // held still: no flick
  Engine::Input::QueuePointerUp(0, {middle.x - cell * 1.1f, middle.y});
  Frames(120);
  EXPECT_EQ(garage()->CurSelectCarID(), 1);
  EXPECT_TRUE(Shown(garage()->Btn_Play()));
  EXPECT_FALSE(Shown(garage()->Btn_Select()));
  EXPECT_EQ(garage()->PlayPrice()->text, "5000");
  EXPECT_FALSE(Shown(garage()->Img_Select()));
  // The wheel back to the car in use.
  Engine::Input::QueueMouseMove(middle);
  Engine::Input::QueueMouseWheel({0, 1});
  Frames(1);
  EXPECT_EQ(garage()->CurSelectCarID(), 0);
  EXPECT_TRUE(Shown(garage()->Btn_Select()));
  EXPECT_TRUE(Shown(garage()->Img_Select()));
  // The arrow keys, twice: car 2 and its price.
  PressKey(Engine::KeyCode::RightArrow);
  PressKey(Engine::KeyCode::RightArrow);
  EXPECT_EQ(garage()->CurSelectCarID(), 2);
  EXPECT_EQ(garage()->PlayPrice()->text, "15000");
  EXPECT_EQ(garage()->PartLevel(UpgradeType::Engine)->text, "1/10");
  // A tap on the car to the left, and the d-pad on from there.
  Frames(60);
  Engine::Input::QueuePointerDown(1, {middle.x - cell, middle.y});
  Frames(1);
  Engine::Input::QueuePointerUp(1, {middle.x - cell, middle.y});
  Frames(1);
  EXPECT_EQ(garage()->CurSelectCarID(), 1);
  EXPECT_EQ(garage()->PlayPrice()->text, "5000");
  Engine::Input::QueueControllerButton(Engine::ControllerButton::DpadRight, true);
  Frames(1);
  Engine::Input::QueueControllerButton(Engine::ControllerButton::DpadRight, false);
  Frames(1);
  EXPECT_EQ(garage()->CurSelectCarID(), 2);
}

TEST_F(GarageTest, BackFromTheWayIntoALevelUnloadsTheLevelKeptLoadedAndReturnsToTheMenu) {
  WithLevelScenes({"Level_01", "Level_02"});
  StartAtMenu();
  ScriptedAds* ads = Engine::GameObject::Create("Ads")->AddComponent<ScriptedAds>();
  ui()->ClosePanel<GameCode::UIPanel_Main>();
  GameCore::Game::StartLevel(0);
  Settle();
  ASSERT_NE(Engine::SceneManager::GetSceneByName("Level_01"), nullptr);
  // As a level cell does: the garage on the way into the next level.
  auto* g = ui()->OpenPanel<GameCode::UIPanel_SelectCar>();
  g->BeginEnterGame(1, false);
  Frames(1);
  const int interstitials = ads->interstitials;
  Tap(g->Btn_Back());
  Settle();
  EXPECT_EQ(Engine::SceneManager::GetSceneByName("Level_01"), nullptr);
  EXPECT_EQ(GameCore::Game::GameManager()->GameState, GameCode::E_GameState::GameState_Ready);
  EXPECT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_Main>());
  EXPECT_FALSE(ui()->IsActionPanel<GameCode::UIPanel_SelectCar>());
  EXPECT_EQ(ads->interstitials, interstitials + 1);
  // Closing ends the way into the level: opened again from the menu it browses.
  Tap(menu()->Btn_Car());
  EXPECT_FALSE(garage()->IsEnterGame());
}

TEST_F(GarageTest, OnTheWayIntoAnEndlessMapSelectStartsThatMapWithTheChosenCar) {
  WithLevelScenes({"Level_01", "Endless_01"});
  StartAtMenu(R"({"IsShowMainGuid": false, "GoldCount": 5000})");
  // As an endless card does.
  ui()->ClosePanel<GameCode::UIPanel_Main>();
  auto* g = ui()->OpenPanel<GameCode::UIPanel_SelectCar>();
  g->BeginEnterGame(0, true);
  Frames(1);
  Tap(g->Btn_Next());
  Tap(g->Btn_Play());
  Tap(g->Btn_Select());
  Settle();
  EXPECT_NE(Engine::SceneManager::GetSceneByName("Endless_01"), nullptr);
  EXPECT_EQ(GameCore::Game::GameManager()->LevelMode, GameCode::E_LevelMode::Endless);
  EXPECT_EQ(CarInUse(), 1);
  EXPECT_FALSE(ui()->IsActionPanel<GameCode::UIPanel_SelectCar>());
}

TEST_F(GarageTest, TheEngineSheetShowsNowAndNextSpendsOnceDuringTheBumpAndRaisesTheLevel) {
  OpenGarage(1000);
  EXPECT_EQ(garage()->PartPrice(UpgradeType::Engine)->text, "200");
  OpenSheet(UpgradeType::Engine);
  EXPECT_EQ(sheet()->Txt_Engine_MotorSpeed_Cur->text, "1500");
  EXPECT_EQ(sheet()->Txt_Engine_MotorSpeed_Addition->text, "+100");
  EXPECT_EQ(sheet()->Txt_Engine_MotorForce_Addition->text, "+0.5");
  EXPECT_EQ(sheet()->Txt_Engine_FrameAcceleration_Addition->text, "+0.04");
  EXPECT_EQ(sheet()->Txt_Gold->text, "200");
  EXPECT_EQ(sheet()->Txt_Lv->text, "Level 1 > 2");
  EXPECT_TRUE(Shown(sheet()->Btn_Buy.get()));
  EXPECT_FALSE(Shown(sheet()->Btn_ViewAD.get()));
  // A second tap during the bump is ignored.
  Tap(sheet()->Btn_Buy.get());
  Tap(sheet()->Btn_Buy.get());
  EXPECT_EQ(Gold(), 800);
  auto* data = GameCore::Game::PlayerManager()->AllCarDataManager();
  EXPECT_EQ(data->Get_Levle_Engine(0), 2);
  EXPECT_EQ(sheet()->Txt_Engine_MotorSpeed_Cur->text, "1600");
  EXPECT_EQ(sheet()->Txt_Gold->text, "270");
  EXPECT_TRUE(Shown(sheet()->upgradeEffect.get()));
  Frames(61);
  Tap(sheet()->Btn_Buy.get());
  EXPECT_EQ(Gold(), 530);
  EXPECT_EQ(data->Get_Levle_Engine(0), 3);
  // Closing refreshes the part button.
  Frames(61);
  Tap(sheet()->Btn_Close.get());
  EXPECT_FALSE(sheet()->IsOpen());
  EXPECT_EQ(garage()->PartLevel(UpgradeType::Engine)->text, "3/10");
  EXPECT_EQ(garage()->PartPrice(UpgradeType::Engine)->text, "350");
}

// Over the sheet, Enter and Escape belong to the sheet alone: the garage's Select and
// Back under it wait until it closes.
TEST_F(GarageTest, KeysReachTheSheetWithoutPressingTheGarageUnderIt) {
  OpenGarage(1000);
  PressKey(Engine::KeyCode::E);
  ASSERT_TRUE(sheet()->IsOpen());
  EXPECT_EQ(sheet()->CurOpenType(), UpgradeType::Engine);
  PressKey(Engine::KeyCode::Return);
  EXPECT_EQ(Gold(), 800);
  EXPECT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_SelectCar>()) << "Enter did not also press Select";
  PressKey(Engine::KeyCode::RightArrow);
  EXPECT_EQ(garage()->CurSelectCarID(), 0) << "the list rests under the sheet";
  PressKey(Engine::KeyCode::Escape);
  EXPECT_FALSE(sheet()->IsOpen());
  EXPECT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_SelectCar>()) << "Escape did not also press Back";
  EXPECT_EQ(garage()->PartLevel(UpgradeType::Engine)->text, "2/10");
  // The controller's shoulder opens the turbine's sheet; B closes it, B again leaves.
  Engine::Input::QueueControllerButton(Engine::ControllerButton::RightShoulder, true);
  Frames(1);
  Engine::Input::QueueControllerButton(Engine::ControllerButton::RightShoulder, false);
  Frames(1);
  ASSERT_TRUE(sheet()->IsOpen());
  EXPECT_EQ(sheet()->CurOpenType(), UpgradeType::Turbine);
  for (int i = 0; i < 2; ++i) {
    Engine::Input::QueueControllerButton(Engine::ControllerButton::B, true);
    Frames(1);
    Engine::Input::QueueControllerButton(Engine::ControllerButton::B, false);
    Frames(1);
  }
  EXPECT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_Main>());
}

TEST_F(GarageTest, APartAtItsTopLevelShowsMaxAndCannotBeBought) {
  StartAtMenu(R"({"IsShowMainGuid": false, "GoldCount": 100000})");
  PlayerPrefs::SetInt("PlayerCar_Engine_Levle_ID_0", 10);
  Tap(menu()->Btn_Car());
  EXPECT_EQ(garage()->PartPrice(UpgradeType::Engine)->text, "Max");
  EXPECT_EQ(garage()->PartLevel(UpgradeType::Engine)->text, "10/10");
  EXPECT_FALSE(Shown(garage()->PartGoldImage(UpgradeType::Engine)));
  EXPECT_EQ(garage()->PartBg(UpgradeType::Engine)->sprite.get(), garage()->_maxLevelbg.get());
  EXPECT_EQ(garage()->PartBg(UpgradeType::Body)->sprite.get(), garage()->_defaultLevelbg.get());
  OpenSheet(UpgradeType::Engine);
  EXPECT_EQ(sheet()->Txt_Gold->text, "Max");
  EXPECT_EQ(sheet()->Txt_Engine_MotorSpeed_Cur->text, "2400");
  EXPECT_EQ(sheet()->Txt_Engine_MotorSpeed_Addition->text, "");
  EXPECT_TRUE(Shown(sheet()->Btn_Buy.get()));
  EXPECT_FALSE(sheet()->Btn_Buy->interactable());
  EXPECT_FALSE(Shown(sheet()->Btn_ViewAD.get()));
  // The upgrade the tutorial asks for directly is refused without spending or locking.
  sheet()->OnClick_Buy();
  EXPECT_EQ(Gold(), 100000);
  EXPECT_TRUE(sheet()->IsCanClickBuy());
}

TEST_F(GarageTest, ShortOfGoldAVideoPaysTheWholePriceAndTheBalanceEndsWhereItWas) {
  OpenGarage(150);
  ScriptedAds* ads = Engine::GameObject::Create("Ads")->AddComponent<ScriptedAds>();
  Frames(1);
  EXPECT_EQ(garage()->PartPrice(UpgradeType::Engine)->color, Engine::Color(1, 0, 0, 1));
  EXPECT_EQ(garage()->PartPrice(UpgradeType::Turbine)->color, Engine::Color(1, 1, 1, 1));
  OpenSheet(UpgradeType::Engine);
  EXPECT_FALSE(Shown(sheet()->Btn_Buy.get()));
  EXPECT_TRUE(Shown(sheet()->Btn_ViewAD.get()));
  // The tutorial's direct buy without the gold: refused, and Buy is not locked by it.
  sheet()->OnClick_Buy();
  EXPECT_TRUE(sheet()->IsCanClickBuy());
  Tap(sheet()->Btn_ViewAD.get());
  EXPECT_EQ(ads->shown, 1);
  EXPECT_EQ(Gold(), 150) << "nothing before the video is watched";
  ads->Finish();
  Frames(1);
  EXPECT_EQ(Gold(), 150);
  EXPECT_EQ(GameCore::Game::PlayerManager()->AllCarDataManager()->Get_Levle_Engine(0), 2);
  EXPECT_EQ(sheet()->Txt_Gold->text, "270");
}

// Short of gold, Enter presses the video button the sheet shows (its label says Enter),
// not the close button.
TEST_F(GarageTest, ShortOfGoldTheKeysStartOnTheVideoButton) {
  OpenGarage(0);
  ScriptedAds* ads = Engine::GameObject::Create("Ads")->AddComponent<ScriptedAds>();
  OpenSheet(UpgradeType::Turbine);
  Frames(2);
  ASSERT_TRUE(Shown(sheet()->Btn_ViewAD.get()));
  PressKey(Engine::KeyCode::Return);
  EXPECT_EQ(ads->shown, 1);
  EXPECT_TRUE(Shown(sheet()->gameObject())) << "the sheet stays open";
}

TEST_F(GarageTest, WithoutAnAdNetworkTheVideoButtonSaysSo) {
  OpenGarage(0);
  OpenSheet(UpgradeType::Turbine);
  Tap(sheet()->Btn_ViewAD.get());
  EXPECT_EQ(ToastText(), "No video available right now");
  EXPECT_EQ(GameCore::Game::PlayerManager()->AllCarDataManager()->Get_Level_Turbine(0), 1);
}

// A five-row suspension whose second row keeps the HP and lowers the air lift.
TEST_F(GarageTest, AnEqualHpShowsAsPlusZeroAndTheTopLevelIsThePartsOwnMaximum) {
  const auto file = scratch() / "assets/Config/Json/AllPlayerDataConfig.json";
  nlohmann::json table = nlohmann::json::parse(std::ifstream(file));
  nlohmann::json hang = nlohmann::json::array();
  const int hp[5] = {1000, 1000, 1100, 1200, 1300};
  const double lift[5] = {2.0, 1.5, 2.5, 2.75, 3.0};
  for (int i = 0; i < 5; ++i)
    hang.push_back({{"Level", i + 1}, {"HP", hp[i]}, {"FloatAirUpwardForce", lift[i]}, {"GoldConsumption", i == 4 ? 0 : 100}});
  for (auto& car : table["AllPlayerCarData"])
    if (car["CarID"] == 0) car["Level_Hang"] = hang;
  std::ofstream(file) << table.dump();
  OpenGarage(1000);
  EXPECT_EQ(garage()->PartLevel(UpgradeType::Hang)->text, "1/5");
  OpenSheet(UpgradeType::Hang);
  EXPECT_EQ(sheet()->Txt_Hang_HP_Cur->text, "1000");
  EXPECT_EQ(sheet()->Txt_Hang_HP_Addition->text, "+0");
  EXPECT_EQ(sheet()->Txt_Hang_FloatAir_Cur->text, "2");
  EXPECT_EQ(sheet()->Txt_Hang_FloatAir_Addition->text, "") << "a lower air lift shows no addition";
  for (int i = 0; i < 4; ++i) Buy();
  EXPECT_EQ(Gold(), 600);
  EXPECT_EQ(sheet()->Txt_Gold->text, "Max");
  Tap(sheet()->Btn_Close.get());
  EXPECT_EQ(garage()->PartLevel(UpgradeType::Hang)->text, "5/5");
  EXPECT_EQ(garage()->PartPrice(UpgradeType::Hang)->text, "Max");
}

}  // namespace
