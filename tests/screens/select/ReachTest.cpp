// On every menu screen the arrow keys reach every button the screen shows: walking the
// highlight in the four directions from where the screen opens visits each one (a list
// counts as reached when one of its cells is, or when the keys step it).
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "screens/SelectCarUpgradePanel.h"
#include "screens/UIPanel_Adventure.h"
#include "screens/UIPanel_Debug.h"
#include "screens/UIPanel_SelectCar.h"
#include "screens/UIPanel_Seting.h"
#include "screens/UPanel_SelectLv.h"
#include "screens/select/SelectFixture.h"
#include "support/ParamNames.h"

using namespace GameCode;
using Engine::KeyCode;

namespace {

GameCore::GameUIManager* UI() { return GameCore::Game::UIManager(); }
UIPanel_Main* Menu() { return UI()->GetPanel<UIPanel_Main>(); }

// The list `s` is a cell of, or null.
const Engine::ScrollList* ListOf(const Engine::Selectable& s) {
  for (const Engine::Transform* t = s.transform()->parent(); t; t = t->parent())
    if (const auto* list = t->gameObject()->GetComponent<Engine::ScrollList>()) return list;
  return nullptr;
}

// What a player sees to press on the screen of `nav`: shown, interactable and, in a
// scrolled area, inside its view.
bool Shown(const Engine::Selectable& s) {
  if (!s.enabled() || !s.gameObject()->activeInHierarchy() || !s.IsInteractable()) return false;
  const Engine::RectTransform* rt = Engine::AsRect(s.transform());
  if (!rt || rt->worldRect().width <= 0 || rt->worldRect().height <= 0) return false;
  const Engine::Rect r = rt->worldRect();
  const Engine::Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
  for (const Engine::Transform* t = s.transform()->parent(); t; t = t->parent()) {
    const auto* scroll = t->gameObject()->GetComponent<Engine::ScrollRect>();
    if (!scroll) continue;
    const Engine::RectTransform* view = scroll->viewport ? scroll->viewport.get() : Engine::AsRect(scroll->transform());
    const Engine::Rect v = view->worldRect();
    if (c.x < v.x || c.x > v.x + v.width || c.y < v.y || c.y > v.y + v.height) return false;
  }
  return true;
}

// A name a failure can point at: the button, or its list.
std::string TargetName(const Engine::Selectable& s) {
  if (const Engine::ScrollList* list = ListOf(s)) return "list " + list->gameObject()->name();
  return s.gameObject()->name();
}

struct ScreenCase {
  const char* name;
  // Opens the screen from the menu.
  std::function<void()> open;
};

class ReachTest : public SelectTests::SelectTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ReachTest, TheArrowKeysReachEveryButtonOnTheScreen) {
  WithLevels(30);
  Engine::Application::SetDebugBuild(true);
  StartAtMenu(R"({"IsShowMainGuid": false, "IsShowUpGradeGuid": false, "UnLockLevel": 23, "GoldCount": 5400})");
  Frames(1);
  GetParam().open();
  Frames(3);
  GameCore::UINavigation* nav = GameCore::UINavigation::Top();
  ASSERT_NE(nav, nullptr) << "nothing navigates " << GetParam().name;
  ASSERT_NE(nav->Current(), nullptr) << "no highlight when " << GetParam().name << " opens";

  std::set<std::string> want;
  for (Engine::Selectable* s : nav->gameObject()->GetComponentsInChildren<Engine::Selectable>())
    // The lists' own arrow buttons step them as the arrow keys do.
    if (Shown(*s) && s->gameObject()->name() != "Btn_Rev" && s->gameObject()->name() != "Btn_Next")
      want.insert(TargetName(*s));

  std::set<std::string> reached;
  // The screen's sideways list is stepped by the arrow keys wherever the highlight is.
  if (nav->sidewaysList) reached.insert("list " + nav->sidewaysList->gameObject()->name());
  std::set<const Engine::Selectable*> visited;
  std::deque<Engine::Selectable*> queue{nav->Current()};
  const KeyCode keys[] = {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow};
  // Bounded: a list that steps its cells could otherwise walk for a long time.
  for (int steps = 0; !queue.empty() && steps < 200; ++steps) {
    Engine::Selectable* from = queue.front();
    queue.pop_front();
    if (!visited.insert(from).second || !Shown(*from)) continue;
    reached.insert(TargetName(*from));
    for (KeyCode key : keys) {
      nav->Select(from);
      PressKey(key);
      if (Engine::Selectable* to = nav->Current(); to && !visited.count(to)) queue.push_back(to);
    }
  }
  for (const std::string& target : want)
    EXPECT_TRUE(reached.count(target)) << GetParam().name << ": the keys never reach " << target;
}

const ScreenCase kScreens[] = {
    {"the main menu", [] {}},
    {"the adventure hub", [] { Menu()->Btn_Zhangjie()->Press(); }},
    {"the level list",
     [] {
       UI()->GetPanel<UPanel_SelectLv>()->LevelMode = E_LevelMode::Default;
       UI()->OpenPanel<UPanel_SelectLv>();
     }},
    {"the endless roads",
     [] {
       UI()->GetPanel<UPanel_SelectLv>()->LevelMode = E_LevelMode::Endless;
       UI()->OpenPanel<UPanel_SelectLv>();
     }},
    {"the garage", [] { Menu()->Btn_Car()->Press(); }},
    {"the upgrade sheet",
     [] {
       Menu()->Btn_Car()->Press();
       Engine::Tick(1.0f / 60);
       UI()->GetPanel<UIPanel_SelectCar>()->PartButton(UpgradeType::Engine)->Press();
     }},
    {"the settings", [] { Menu()->Btn_Set()->Press(); }},
    {"the developer panel", [] { UI()->GetPanel<UIPanel_Debug>()->Btn_Open->Press(); }},
};

INSTANTIATE_TEST_SUITE_P(Screens, ReachTest, ::testing::ValuesIn(kScreens),
                         TestSupport::NamedBy([](const ScreenCase& c) { return c.name; }));

}  // namespace
