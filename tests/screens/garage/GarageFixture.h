#pragma once
#include <string>

#include "config/GameDataManager.h"
#include "config/PlayerCarDataManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "game/GameGoldManager.h"
#include "game/Profile.h"
#include "monetization/BaseAdsManager.h"
#include "screens/SelectCarUpgradePanel.h"
#include "screens/UIPanel_SelectCar.h"
#include "screens/menu/MenuFixture.h"
#include "vehicle/PlayerManager.h"

namespace GarageTests {

// An ad network whose videos the test finishes by hand.
class ScriptedAds : public GameCode::BaseAdsManager {
 public:
  void PlayerRewardAds() override { ++shown; }
  void Finish() {
    if (rewardCallback) std::exchange(rewardCallback, nullptr)();
  }
  void ShowNormalInterstitial() override { ++interstitials; }
  int shown = 0;
  int interstitials = 0;
};

// The real game as a returning player, in the garage.
class GarageTest : public MenuTests::MenuTest {
 protected:
  // The menu with `gold`, then the garage through the menu's car button (its upgrade
  // guide already seen).
  void OpenGarage(int gold, const std::string& extra = "") {
    StartAtMenu(R"({"IsShowMainGuid": false, "IsShowUpGradeGuid": false, "GoldCount": )" + std::to_string(gold) + extra + "}");
    Tap(menu()->Btn_Car());
    ASSERT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_SelectCar>());
    Frames(1);
  }
  static GameCode::UIPanel_SelectCar* garage() { return ui()->GetPanel<GameCode::UIPanel_SelectCar>(); }
  static GameCode::SelectCarUpgradePanel* sheet() { return garage()->UpgradePanel(); }
  static int Gold() { return GameCore::Game::GoldManager()->Gold(); }
  static int CarInUse() { return GameCore::Game::PlayerManager()->CurSelectPlayerCarID(); }
  static bool Shown(Engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  static bool Shown(Engine::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool Unlocked(int car) { return GameCode::GameDataManager::GetInstance()->AllCarUnlockDict().at(car).Unlock; }
  // Opens the part's sheet through its button and lets the bump of an earlier buy end.
  static void OpenSheet(GameCode::UpgradeType type) {
    Tap(garage()->PartButton(type));
    ASSERT_TRUE(sheet()->IsOpen());
  }
  static void Buy() {
    Tap(sheet()->Btn_Buy.get());
    Frames(61);  // the bump after an upgrade holds the button for a second
  }
};

}  // namespace GarageTests
