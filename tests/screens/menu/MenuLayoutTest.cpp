// What the menu's passing messages leave in view, at both window sizes: the "New chest!"
// ribbon and its chests keep clear of the game's title, and each step of the first-run
// guide keeps its hint clear of the chest slots and of what the step points at, whole
// on screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "rewards/GameRewardManager.h"
#include "rewards/RewardClock.h"
#include "screens/UIPanel_OpenReWrds.h"
#include "screens/menu/MenuFixture.h"
#include "tutorial/Guid_Main.h"

using namespace GameCode;

namespace {

using Window = std::pair<int, int>;

// The comparisons are strict, so rectangles that merely share an edge do not overlap: 0..10 and
// 10..20 are clear of each other.
bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Coordinates are cut to whole numbers for the failure message, so 12.9 prints as 12 and two edges
// that print alike may still differ by a fraction.
std::string Show(const Engine::Rect& r) {
  return "[" + std::to_string(static_cast<int>(r.xMin())) + ".." + std::to_string(static_cast<int>(r.xMax())) + " x " +
         std::to_string(static_cast<int>(r.yMin())) + ".." + std::to_string(static_cast<int>(r.yMax())) + "]";
}

// Runs each layout test once per window size. The size comes from the test parameter and is forced
// on the UI event system, so no real window of that size is needed.
class MenuLayoutTest : public MenuTests::MenuTest, public ::testing::WithParamInterface<Window> {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // Set before the tests launch the game, so the menu is laid out for this size from the start.
    Engine::UIEventSystem::Get().SetScreenSizeOverride(
        {static_cast<float>(GetParam().first), static_cast<float>(GetParam().second)});
  }
  void TearDown() override {
    RewardClock::Set(std::nullopt);
    // The event system is a singleton that outlives the test, so the forced size is set back to
    // zero along with the clock.
    Engine::UIEventSystem::Get().SetScreenSizeOverride({0, 0});
    MenuTest::TearDown();
  }
  // The window rectangle of a child of `root`, which must be shown.
  static Engine::Rect RectOf(Engine::GameObject* root, const std::string& path) {
    // A missing or hidden object fails the test with its path. If there is no rectangle to read,
    // an empty one is returned, so the test can go on and report its other parts.
    Engine::GameObject* go = root ? root->FindChild(path) : nullptr;
    EXPECT_TRUE(go && go->activeInHierarchy()) << path << " is not shown";
    auto* rt = go ? go->GetComponent<Engine::RectTransform>() : nullptr;
    return rt ? rt->worldRect() : Engine::Rect{};
  }
  static Engine::Rect Screen() {
    return {0, 0, static_cast<float>(GetParam().first), static_cast<float>(GetParam().second)};
  }
  // Edges count as inside, so a rectangle that touches the border of the window still passes.
  static bool Inside(const Engine::Rect& inner, const Engine::Rect& outer) {
    return inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() && inner.yMin() >= outer.yMin() &&
           inner.yMax() <= outer.yMax();
  }
};

// Three chests are won so that all three boxes appear, since RectOf fails on a hidden one. Each
// part is compared with the title and the tagline, and the ribbon also with the middle box.
TEST_P(MenuLayoutTest, TheNewChestRibbonAndItsChestsLeaveTheTitleInView) {
  StartAtMenu();
  auto* rewards = GameRewardManager::Existing();
  ASSERT_NE(rewards, nullptr);
  rewards->GetTreasureBox();
  rewards->GetTreasureBox();
  rewards->GetTreasureBox();
  menu()->CheckIsNewTreasureBox();
  // Two frames put the announcement on screen while it is still up; it closes by itself after a
  // short while.
  Frames(2);
  // Rectangles are worked out by the canvas update, so it has to run after the last frame and
  // before the first worldRect is read.
  Engine::UIEventSystem::Get().UpdateCanvases();
  Engine::GameObject* root = menu()->gameObject();
  const Engine::Rect title = RectOf(root, "Title/Txt_Title"), tagline = RectOf(root, "Title/Txt_Tagline");
  const Engine::Rect ribbon = RectOf(root, "obtainLvBox/bg/Ribbon");
  EXPECT_TRUE(Inside(ribbon, Screen())) << "ribbon " << Show(ribbon);
  for (const char* part : {"obtainLvBox/bg/Ribbon", "obtainLvBox/mask/BoxPool/Box1", "obtainLvBox/mask/BoxPool/Box2",
                           "obtainLvBox/mask/BoxPool/Box3"}) {
    const Engine::Rect r = RectOf(root, part);
    EXPECT_FALSE(Overlap(r, title)) << part << " " << Show(r) << " covers the title " << Show(title);
    EXPECT_FALSE(Overlap(r, tagline)) << part << " " << Show(r) << " covers the tagline " << Show(tagline);
  }
  EXPECT_FALSE(Overlap(ribbon, RectOf(root, "obtainLvBox/mask/BoxPool/Box2"))) << "the ribbon covers its chests";
}

// The save asks for the menu guide, which may take some frames to open. Return moves it to its
// next step, and the hint is measured again each time against the three chest slots and that
// step's own target.
TEST_P(MenuLayoutTest, EachGuideStepsHintLeavesTheChestSlotsAndItsTargetInView) {
  StartAtMenu(R"({"IsShowMainGuid": false, "IsShowMainMenuGuid": true})");
  for (int i = 0; i < 120 && !ui()->IsActionPanel<Guid_Main>(); ++i) Frames(1);
  Frames(10);
  Engine::GameObject* root = menu()->gameObject();
  // One target for each step, in the order the guide visits them. The first is also a chest slot,
  // so step 0 simply checks it twice.
  const char* targets[3] = {"left_Down/Btn_WelfareTime", "Btn_Flushed", "Btn_StartGame"};
  for (int step = 0; step < 3; ++step) {
    // Step 0 is already showing when the loop begins, so the key is pressed just for the later
    // two.
    if (step) {
      PressKey(Engine::KeyCode::Return);
      Frames(30);  // the hint's little bump on a new step ends
    }
    ASSERT_TRUE(ui()->IsActionPanel<Guid_Main>()) << "step " << step;
    Engine::UIEventSystem::Get().UpdateCanvases();
    const Engine::Rect hint = RectOf(ui()->GetPanel<Guid_Main>()->gameObject(), "Img_Hint");
    EXPECT_TRUE(Inside(hint, Screen())) << "step " << step << ": hint " << Show(hint);
    for (const char* slot : {"left_Down/Btn_WelfareTime", "left_Down/Btn_WelfareTime_1", "left_Down/Btn_WelfareTime_2",
                             targets[step]}) {
      const Engine::Rect r = RectOf(root, slot);
      EXPECT_FALSE(Overlap(hint, r)) << "step " << step << ": hint " << Show(hint) << " covers " << slot << " " << Show(r);
    }
  }
}

// The longest words the menu writes (the hours of the next timed reward, before its
// window opens) stay inside the window, clear of its edges.
TEST_P(MenuLayoutTest, EveryMenuTextStaysInsideTheWindow) {
  // At 15:00 the next window is 17:00 to 20:00. Both hours have two digits, which makes this label
  // longer than the morning's "7:00 - 10:00".
  RewardClock::Set(2026, 3, 14, 15, 0);
  StartAtMenu();
  Frames(2);
  Engine::UIEventSystem::Get().UpdateCanvases();
  ASSERT_EQ(menu()->gameObject()->FindChild("left_Up/Btn_Translation/Text_Time")->GetComponent<Engine::Text>()->text.value(),
            "17:00 - 20:00");
  // One hundredth of the width: 12.8 units at 1280 and 10.24 at 1024.
  const float margin = Screen().width * 0.01f;
  for (Engine::Text* text : menu()->gameObject()->GetComponentsInChildren<Engine::Text>()) {
    // Disabled or empty texts draw nothing, so they have no extent to check.
    if (!text->enabled() || text->text.value().empty()) continue;
    const Engine::Rect box = text->rectTransform()->worldRect();
    const float width = static_cast<float>(text->currentLayout().width());
    // Measures the words themselves and not their box, because a long text can stick out of it. A
    // centred text 240 wide in a box 200 wide starting at 100 begins at 100 - 40 x 0.5 = 80 and
    // ends at 320.
    const float left = box.xMin() + (box.width - width) * Engine::HorizontalAlignment(text->alignment);
    EXPECT_GE(left, margin) << text->gameObject()->name() << " \"" << text->text << "\"";
    EXPECT_LE(left + width, Screen().xMax() - margin) << text->gameObject()->name() << " \"" << text->text << "\"";
  }
}

// An opened chest's coin lands with its amount under the screen's heading, covering none
// of it.
TEST_P(MenuLayoutTest, AnOpenedChestsCoinLandsClearOfTheHeading) {
  StartAtMenu();
  auto* rewards = GameRewardManager::Existing();
  ASSERT_NE(rewards, nullptr);
  // Adds 30 to the online time on each frame, so the box is ready long before real play would get
  // there. The limit ends the loop if it never completes.
  for (int i = 0; i < 20000 && !rewards->OnlineCurrentLevelIsComplete; ++i) {
    rewards->ToDayOnlineTime += 30;
    Frames(1);
  }
  menu()->Btn_Welfare()->Press();
  Frames(1);
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_OpenReWrds>());
  auto* screen = ui()->GetPanel<UIPanel_OpenReWrds>();
  for (int i = 0; i < 400 && !screen->Btn_Back()->gameObject()->activeSelf(); ++i) Frames(1);
  // The coin is still moving until Back appears. Measuring earlier would test a point on its way
  // and not the place where it lands, so the test stops here if that never happens.
  ASSERT_TRUE(screen->Btn_Back()->gameObject()->activeSelf()) << "the coin never landed";
  Engine::UIEventSystem::Get().UpdateCanvases();
  Engine::GameObject* root = screen->gameObject();
  const Engine::Rect heading = RectOf(root, "Title/rewards"), ribbon = RectOf(root, "Title/Ribbon");
  // The coin and the plate that carries its amount are measured separately, since either could
  // reach into the heading without the other.
  for (const char* part : {"Img_Gold", "Img_Gold/bg"}) {
    const Engine::Rect r = RectOf(root, part);
    EXPECT_FALSE(Overlap(r, heading)) << part << " " << Show(r) << " covers the heading " << Show(heading);
    EXPECT_FALSE(Overlap(r, ribbon)) << part << " " << Show(r) << " covers the ribbon " << Show(ribbon);
    EXPECT_TRUE(Inside(r, Screen())) << part << " " << Show(r);
  }
}

// A wide 16:9 window and a narrower, taller 4:3 one, so that both a shortage of height and a
// shortage of width are covered.
INSTANTIATE_TEST_SUITE_P(Windows, MenuLayoutTest, ::testing::Values(Window{1280, 720}, Window{1024, 768}),
                         [](const ::testing::TestParamInfo<Window>& info) {
                           // GoogleTest accepts letters and digits in a case name, so the size is
                           // joined with an x, as in 1280x720.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
