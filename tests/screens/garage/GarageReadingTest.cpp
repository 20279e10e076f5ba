// What a player reads in the garage: the car panel and the upgrade sheet give one car the
// same numbers, and a car card carries no bare number that stands for nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "screens/garage/GarageFixture.h"
#include "support/ParamNames.h"

using namespace GarageTests;
using GameCode::SelectCarUpgradePanel;
using GameCode::UpgradeType;

namespace {

struct StatCase {
  const char* name;
  const char* row;  // the car panel's stat row
  UpgradeType part;
  Engine::Ref<Engine::Text> SelectCarUpgradePanel::*sheetText;
};

const StatCase kStats[] = {
    {"top speed", "Slider/Slider_Speed", UpgradeType::Engine, &SelectCarUpgradePanel::Txt_Engine_MotorSpeed_Cur},
    {"acceleration", "Slider/Slider_Acc", UpgradeType::Engine,
     &SelectCarUpgradePanel::Txt_Engine_FrameAcceleration_Cur},
    {"tyre grip", "Slider/Slider_Sta", UpgradeType::Turbine, &SelectCarUpgradePanel::Txt_Turbine_Friction_Cur},
    {"air turning", "Slider/Slider_Flex", UpgradeType::Body, &SelectCarUpgradePanel::Txt_Body_TurnAngle_Cur},
    {"hit points", "Slider/Slider _Hp", UpgradeType::Hang, &SelectCarUpgradePanel::Txt_Hang_HP_Cur},
};

class GarageStatTest : public GarageTest, public ::testing::WithParamInterface<StatCase> {
 protected:
  static std::string Text(Engine::GameObject* go) {
    auto* text = go ? go->GetComponent<Engine::Text>() : nullptr;
    return text ? text->text.value() : "<missing>";
  }
  static std::string PanelValue(const StatCase& c) {
    return Text(garage()->gameObject()->FindChild(std::string(c.row) + "/Text_Data"));
  }
  static std::string PanelLabel(const StatCase& c) {
    return Text(garage()->gameObject()->FindChild(std::string(c.row) + "/Label"));
  }
  // The label of the sheet's row that holds `text` (its sibling "Label" or "Txt_Name").
  static std::string SheetLabel(Engine::Text* text) {
    Engine::Transform* row = text ? text->transform()->parent() : nullptr;
    if (!row) return "<missing>";
    for (int i = 0; i < row->childCount(); ++i)
      if (Engine::Transform* child = row->GetChild(i); child->gameObject() != text->gameObject())
        if (auto* t = child->gameObject()->GetComponent<Engine::Text>())
          if (!t->text.value().empty() && std::isalpha(static_cast<unsigned char>(t->text.value()[0])))
            return t->text.value();
    return "<none>";
  }
};

// Before and after an upgrade of the part, the number beside the car's bar is the number
// the part's sheet shows, under the same name.
TEST_P(GarageStatTest, TheCarPanelAndTheSheetShowTheSameNumberUnderTheSameName) {
  const StatCase& c = GetParam();
  OpenGarage(100000);
  for (int upgrades = 0; upgrades < 2; ++upgrades) {
    if (upgrades) Buy();
    else OpenSheet(c.part);
    Engine::Text* sheetText = (sheet()->*c.sheetText).get();
    ASSERT_NE(sheetText, nullptr);
    const std::string onSheet = sheetText->text;
    const std::string label = SheetLabel(sheetText);
    Tap(sheet()->Btn_Close.get());
    ASSERT_FALSE(sheet()->IsOpen());
    EXPECT_EQ(PanelValue(c), onSheet) << "after " << upgrades << " upgrade(s)";
    EXPECT_EQ(PanelLabel(c), label);
    OpenSheet(c.part);
  }
}

INSTANTIATE_TEST_SUITE_P(Stats, GarageStatTest, ::testing::ValuesIn(kStats),
                         TestSupport::NamedBy([](const StatCase& c) { return c.name; }));

// Every text a car card shows is the car's name or, for a car for sale, its price beside
// the coin; no digit badge of the car's list index.
TEST_F(GarageTest, ACarCardShowsItsNameAndAPriceButNoBareNumber) {
  OpenGarage(900);
  // Each car in turn, brought to the middle of the list as Next brings it.
  for (int car = 0; car < garage()->MaxImum(); ++car) {
    if (car) Tap(garage()->Btn_Next());
    Frames(60);
    Engine::GameObject* cell = garage()->scrollView->GetCell(car);
    ASSERT_NE(cell, nullptr) << "car " << car << " is not in view";
    bool named = false;
    for (auto* text : cell->GetComponentsInChildren<Engine::Text>()) {
      const std::string value = text->text;
      if (value.empty()) continue;
      const bool number =
          std::all_of(value.begin(), value.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); });
      const bool price = text->gameObject()->name() == "Txt_Price";
      EXPECT_TRUE(!number || price) << "car " << car << " shows \"" << value << "\" on " << text->gameObject()->name();
      named |= !number;
    }
    EXPECT_TRUE(named) << "car " << car << " has no name on it";
  }
}

}  // namespace
