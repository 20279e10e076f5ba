#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "level/LevelManager.h"
#include "screens/UIPanel_Adventure.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UIPanel_SelectCar.h"
#include "screens/UIPanel_Seting.h"
#include "screens/UPanel_SelectLv.h"
#include "screens/select/SelectFixture.h"

using namespace GameCode;
using Engine::ControllerButton;
using Engine::KeyCode;

namespace {

void Key(KeyCode key) {
  for (bool down : {true, false}) {
    Engine::Input::QueueKey(key, down);
    Engine::Tick(1.0f / 60);
  }
}
void Pad(ControllerButton button) {
  for (bool down : {true, false}) {
    Engine::Input::QueueControllerButton(button, down);
    Engine::Tick(1.0f / 60);
  }
}

// One way of moving and pressing: the keyboard, or the controller's d-pad and buttons.
struct Device {
  const char* name;
  std::function<void(int dx, int dy)> move;
  std::function<void()> confirm;
  std::function<void()> back;
};
void PrintTo(const Device& d, std::ostream* os) { *os << d.name; }

const Device kKeyboard{"Keyboard",
                       [](int dx, int dy) {
                         Key(dx < 0   ? KeyCode::LeftArrow
                                                             : dx > 0 ? KeyCode::RightArrow
                                                             : dy > 0 ? KeyCode::UpArrow
                                                                      : KeyCode::DownArrow);
                       },
                       [] { Key(KeyCode::Return); },
                       [] { Key(KeyCode::Escape); }};
const Device kController{"Controller",
                         [](int dx, int dy) {
                           Pad(dx < 0   ? ControllerButton::DpadLeft
                                                                   : dx > 0 ? ControllerButton::DpadRight
                                                                   : dy > 0 ? ControllerButton::DpadUp
                                                                            : ControllerButton::DpadDown);
                         },
                         [] { Pad(ControllerButton::A); },
                         [] { Pad(ControllerButton::B); }};

class NavigationTest : public SelectTests::SelectTest, public ::testing::WithParamInterface<Device> {
 protected:
  // Moves until the highlight is on `name`, at most `tries` steps.
  bool Reach(int dx, int dy, const std::string& name, int tries = 8) {
    for (int i = 0; i < tries && HighlightedName() != name; ++i) GetParam().move(dx, dy);
    return HighlightedName() == name;
  }
};

// From launch to a started level without a pointer: the menu, the adventure hub, the
// level list, back out and in again, and the level before the newest one.
TEST_P(NavigationTest, PlaysFromLaunchToALevelWithoutAPointer) {
  WithLevels(12);
  StartAtMenu(R"({"IsShowMainGuid": false, "IsShowUpGradeGuid": false, "UnLockLevel": 5})");
  Frames(1);
  const Device& d = GetParam();
  EXPECT_EQ(HighlightedName(), "Btn_StartGame") << "the menu opens on Play";
  ASSERT_TRUE(Reach(0, 1, "Btn_Zhangjie"));
  d.confirm();
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Adventure>());
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Main>());
  EXPECT_EQ(HighlightedName(), "Btn_Level") << "the press that opened the hub pressed nothing on it";
  d.confirm();
  ASSERT_TRUE(ui()->IsActionPanel<UPanel_SelectLv>());
  Frames(2);
  EXPECT_EQ(HighlightedName(), "Btn_Cell");
  // Back goes to the chapters, and back again to the menu.
  d.back();
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Adventure>());
  d.back();
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Main>());
  EXPECT_EQ(HighlightedName(), "Btn_StartGame");
  ASSERT_TRUE(Reach(0, 1, "Btn_Zhangjie"));
  d.confirm();
  d.confirm();
  Frames(2);
  auto* levels = ui()->GetPanel<UPanel_SelectLv>();
  EXPECT_EQ(levels->SelectIndex(), 5);
  // Along the list the highlight steps level by level, and the list follows.
  d.move(-1, 0);
  Frames(2);
  EXPECT_EQ(levels->SelectIndex(), 4);
  Engine::GameObject* cell = levels->_levelScrollView->GetCell(4);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(Highlighted()->gameObject()->transform()->parent(), cell->transform());
  d.confirm();
  // The garage opens on its select button; sideways changes the car, confirm drives.
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_SelectCar>());
  auto* garage = ui()->GetPanel<UIPanel_SelectCar>();
  Frames(1);
  EXPECT_EQ(Highlighted(), static_cast<Engine::Selectable*>(garage->Btn_Select()));
  const int car = garage->scrollView->selectedIndex();
  d.move(1, 0);
  EXPECT_EQ(garage->scrollView->selectedIndex(), car + 1);
  d.move(-1, 0);
  EXPECT_EQ(garage->scrollView->selectedIndex(), car);
  Frames(30);  // the list glides back to the car in use
  EXPECT_EQ(Highlighted(), static_cast<Engine::Selectable*>(garage->Btn_Select())) << HighlightedName();
  d.confirm();
  Settle();
  EXPECT_NE(Engine::SceneManager::GetSceneByName("Level_05"), nullptr);
  EXPECT_EQ(GameCore::Game::LevelManager()->CurLoadLevel(), 4);
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Battle>());
  EXPECT_EQ(GameCore::UINavigation::Top(), nullptr) << "nothing navigates under the HUD";
}

// The highlight sits on the button the confirm would press, and one confirm is one press.
TEST_P(NavigationTest, TheHighlightShowsWhatConfirmPressesAndConfirmPressesOnce) {
  WithLevels(3);
  StartAtMenu();
  const Device& d = GetParam();
  ASSERT_TRUE(Reach(1, 0, "Btn_Set") || Reach(0, 1, "Btn_Set", 12));
  GameCore::UINavigation* nav = GameCore::UINavigation::Top();
  ASSERT_NE(nav, nullptr);
  Engine::RectTransform* frame = nav->Highlight();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->gameObject()->activeInHierarchy());
  const Engine::Rect around = frame->worldRect();
  const Engine::Rect button = Engine::AsRect(menu()->Btn_Set()->transform())->worldRect();
  EXPECT_LT(around.x, button.x);
  EXPECT_GT(around.x + around.width, button.x + button.width);
  EXPECT_LT(around.y, button.y);
  EXPECT_GT(around.y + around.height, button.y + button.height);

  int presses = 0;
  menu()->Btn_Set()->onClick.AddListener([&] { ++presses; });
  d.confirm();
  EXPECT_EQ(presses, 1);
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Seting>());
  // The settings on top take the keys; the menu's highlight hides.
  EXPECT_FALSE(frame->gameObject()->activeInHierarchy());
  EXPECT_EQ(HighlightedName(), "Slider");
  d.back();
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Seting>());
  EXPECT_EQ(presses, 1);
}

// The mouse and the keys share one highlight: moving the mouse onto a button takes the
// highlight there, the keys go on from it, and a mouse at rest does not take it back.
TEST_P(NavigationTest, TheMouseMovesTheSameHighlightTheKeysDo) {
  WithLevels(3);
  StartAtMenu();
  Frames(1);
  const Device& d = GetParam();
  ASSERT_EQ(HighlightedName(), "Btn_StartGame");
  Engine::UIEventSystem::Get().UpdateCanvases();
  const Engine::Rect set = Engine::AsRect(menu()->Btn_Set()->transform())->worldRect();
  // The mouse comes into the window beside the button, then onto it.
  Engine::Input::QueueMouseMove({set.x - 40, set.y - 40});
  Frames(1);
  Engine::Input::QueueMouseMove({set.x + set.width / 2, set.y + set.height / 2});
  Frames(2);
  EXPECT_EQ(HighlightedName(), "Btn_Set") << "the highlight follows the pointer";

  // The keys move on from where the mouse left the highlight, and the resting mouse
  // does not pull it back.
  const Engine::Selectable* before = Highlighted();
  d.move(0, -1);
  Frames(3);
  EXPECT_NE(Highlighted(), before);
  EXPECT_NE(HighlightedName(), "Btn_StartGame");
  d.move(0, 1);
  Frames(3);
  EXPECT_EQ(HighlightedName(), "Btn_Set");

  int presses = 0;
  menu()->Btn_Set()->onClick.AddListener([&] { ++presses; });
  d.confirm();
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Seting>());
}

// In the garage, left and right browse the cars, except in the grid of parts, where
// they move between the parts and leave the car alone.
TEST_P(NavigationTest, InTheGarageSidewaysMovesAlongThePartsAndElsewhereBrowsesTheCars) {
  WithLevels(3);
  StartAtMenu(R"({"IsShowMainGuid": false, "IsShowUpGradeGuid": false})");
  Frames(1);
  const Device& d = GetParam();
  menu()->Btn_Car()->Press();
  Frames(3);
  auto* garage = ui()->GetPanel<UIPanel_SelectCar>();
  ASSERT_EQ(HighlightedName(), "Btn_Select");
  ASSERT_TRUE(Reach(0, 1, "Btn_Engine"));
  d.move(1, 0);
  Frames(2);
  EXPECT_EQ(HighlightedName(), "Btn_Body");
  d.move(-1, 0);
  Frames(2);
  EXPECT_EQ(HighlightedName(), "Btn_Engine");
  EXPECT_EQ(garage->CurSelectCarID(), 0) << "moving along the parts browsed the cars";

  ASSERT_TRUE(Reach(0, -1, "Btn_Select"));
  d.move(1, 0);
  Frames(10);
  EXPECT_EQ(garage->CurSelectCarID(), 1) << "right on Select browses to the next car";
}

INSTANTIATE_TEST_SUITE_P(Devices, NavigationTest, ::testing::Values(kKeyboard, kController),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace
