// The endless result as a player meets it at the end of a run: "x2 Gold" is offered only
// for a run that earned gold, the row of buttons stays centred either way, and the keys
// and controller buttons of a button not offered do nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/sdk/HouseAdOverlay.h"
#include "engine/sdk/LocalMaxSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/AwardType.h"
#include "game/GameGoldManager.h"
#include "level/LevelTest.h"
#include "screens/UIPanel_EnelessSettle.h"
#include "screens/UIPanel_Main.h"
#include "support/ParamNames.h"
#include "ui/UIMsg.h"

namespace {

using namespace GameCode;

struct EndlessRun {
  const char* name;
  int gold;  // picked up on the road before HP runs out
  bool controller;  // presses with a controller's buttons, else the keys
};

class EndlessResultTest : public TestSupport::LevelTest, public ::testing::WithParamInterface<EndlessRun> {
 protected:
  static UIPanel_EnelessSettle* Result() { return UI().GetPanel<UIPanel_EnelessSettle>(); }
  static Engine::GameObject* Button(const char* name) {
    return Result()->gameObject()->FindChild(std::string("Buttons/") + name);
  }
  static bool Shown(const char* name) { return Button(name) && Button(name)->activeInHierarchy(); }
  static void Key(Engine::KeyCode key) {
    Engine::Input::QueueKey(key, true);
    Frames(1);
    Engine::Input::QueueKey(key, false);
    Frames(3);
  }
  static void Pad(Engine::ControllerButton button) {
    Engine::Input::QueueControllerButton(button, true);
    Frames(1);
    Engine::Input::QueueControllerButton(button, false);
    Frames(3);
  }
};

TEST_P(EndlessResultTest, DoubleGoldIsOfferedOnlyForGoldAndTheRowStaysCentred) {
  SkipFirstRun();
  GameCode::Init::SetEnterOverride([] { GameCore::Game::StartEndLessLevel(0); });
  Launch();
  ASSERT_TRUE(RunUntil([&] { return Level() && Car() && InBattle(); }, 600));
  Frames(30);
  if (GetParam().gold) GameCore::Game::GoldManager()->AddGold(GetParam().gold, GameCore::AwardType::Levle);
  Harm().AutoHpDeduction(Harm().CurHp() + 1, E_GameFailType::GameFail_Hp_Zero);
  ASSERT_TRUE(RunUntil([&] { return IsOpen<UIPanel_EnelessSettle>(); }, 400));
  ASSERT_TRUE(RunUntil([&] { return !Result()->IsAnimationProgress(); }, 600));
  Frames(5);
  EXPECT_EQ(Result()->GoldText()->text.value(), std::to_string(GetParam().gold));

  const bool offered = GetParam().gold > 0;
  EXPECT_EQ(Shown("Btn_DoubleGold"), offered);
  ASSERT_TRUE(Shown("Btn_Return"));
  // The buttons shown sit as one row centred under the card (a pulsing button's own
  // scale aside).
  const auto* row = Result()->gameObject()->FindChild("Buttons")->GetComponent<Engine::RectTransform>();
  const float scale = row->worldRect().width / row->rect().width;
  float left = 1e9f, right = -1e9f;
  for (const char* name : {"Btn_Return", "Btn_DoubleGold", "Btn_Replay"})
    if (Shown(name)) {
      const auto* rect = Button(name)->GetComponent<Engine::RectTransform>();
      const float centre = rect->worldRect().center().x, half = rect->rect().width * scale / 2;
      left = std::min(left, centre - half);
      right = std::max(right, centre + half);
    }
  EXPECT_NEAR((left + right) / 2, row->worldRect().center().x, 1.0f);

  // Its key, or its controller button, presses it only when it is offered.
  int presses = 0;
  Button("Btn_DoubleGold")->GetComponent<Engine::Button>()->onClick.AddListener([&presses] { ++presses; });
  if (GetParam().controller)
    Pad(Engine::ControllerButton::Y);
  else
    Key(Engine::KeyCode::G);
  EXPECT_EQ(presses, offered ? 1 : 0);
  // The video it asks for (or the toast saying there is none) is watched and closed.
  auto ad = [] { return Engine::LocalMaxSdk::Local() ? Engine::LocalMaxSdk::Local()->showing() : nullptr; };
  ASSERT_TRUE(RunUntil([&] {
    if (ad() && ad()->canClose()) ad()->closeButton()->Press();
    return !ad() && !IsOpen<GameCore::UIMsg>();
  }, 60 * 40));
  Frames(2);
  // Enter still leaves for the menu.
  ASSERT_TRUE(IsOpen<UIPanel_EnelessSettle>());
  Key(Engine::KeyCode::Return);
  EXPECT_TRUE(RunUntil([&] { return !IsOpen<UIPanel_EnelessSettle>(); }, 60));
}

// The figures beside the ranking fill their side of the card: no block of it is left empty
// (the room a level's mascot row takes is the distance's and the best's here), and no two
// figures overlap.
class EndlessResultLayoutTest : public TestSupport::LevelTest {};

TEST_F(EndlessResultLayoutTest, TheFiguresBesideTheRankingFillTheirSideOfTheCard) {
  SkipFirstRun();
  GameCode::Init::SetEnterOverride([] { GameCore::Game::StartEndLessLevel(0); });
  Launch();
  ASSERT_TRUE(RunUntil([&] { return Level() && Car() && InBattle(); }, 600));
  Frames(30);
  Harm().AutoHpDeduction(Harm().CurHp() + 1, E_GameFailType::GameFail_Hp_Zero);
  ASSERT_TRUE(RunUntil([&] { return IsOpen<UIPanel_EnelessSettle>(); }, 400));
  auto* result = UI().GetPanel<UIPanel_EnelessSettle>();
  ASSERT_TRUE(RunUntil([&] { return !result->IsAnimationProgress(); }, 600));
  Frames(5);
  Engine::GameObject* root = result->gameObject();
  const auto rectOf = [&](const char* name) {
    return root->FindChild(name)->GetComponent<Engine::RectTransform>()->worldRect();
  };
  const Engine::Rect ranking = rectOf("RankList");
  // The shown blocks left of the ranking, in order along the column.
  std::vector<std::pair<std::string, Engine::Rect>> blocks;
  for (int i = 0; i < root->transform()->childCount(); ++i) {
    Engine::GameObject* child = root->transform()->GetChild(i)->gameObject();
    auto* rt = child->GetComponent<Engine::RectTransform>();
    if (!child->activeSelf() || !rt || child->name() == "Card" || child->name() == "Buttons") continue;
    const Engine::Rect r = rt->worldRect();
    if (r.width <= 0 || r.height <= 0 || r.xMax() > ranking.xMin()) continue;
    blocks.emplace_back(child->name(), r);
  }
  ASSERT_GE(blocks.size(), 3u) << "distance, gold and best";
  std::sort(blocks.begin(), blocks.end(), [](const auto& a, const auto& b) { return a.second.center().y < b.second.center().y; });
  const float column = ranking.height, largestGap = column * 0.25f;
  float reached = ranking.yMin();
  std::string above = "the ranking's edge";
  for (const auto& [name, r] : blocks) {
    EXPECT_LE(r.yMin() - reached, largestGap) << "empty room between " << above << " and " << name;
    EXPECT_GE(r.yMin(), reached - 1) << name << " overlaps " << above;
    reached = std::max(reached, r.yMax());
    above = name;
  }
  EXPECT_LE(ranking.yMax() - reached, largestGap) << "empty room between " << above << " and the ranking's other edge";
}

INSTANTIATE_TEST_SUITE_P(Runs, EndlessResultTest,
                         ::testing::Values(EndlessRun{"NoGoldByKeys", 0, false}, EndlessRun{"NoGoldByController", 0, true},
                                           EndlessRun{"SomeGoldByKeys", 35, false},
                                           EndlessRun{"SomeGoldByController", 35, true}),
                         [](const ::testing::TestParamInfo<EndlessRun>& info) { return std::string(info.param.name); });

}  // namespace
