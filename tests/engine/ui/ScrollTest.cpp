#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollListCell.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

using namespace Engine;
using UiTestSupport::UiTest;

namespace {

// A 400x500 list view at 1920x1080 (canvas units are pixels), centred on the window:
// its top edge is at window y 790.
class ScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SetScreen(1920, 1080);
    canvas = MakeCanvas();
    view = MakeRect("List", canvas->transform(), {0, 0}, {400, 500});
    view->gameObject()->AddComponent<Image>()->color = {0.9f, 0.9f, 0.9f, 1};
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    content = RectTransform::Create("Content", view);
    scroll->content = content;
    cell = MakeRect("Cell", content, {0, 0}, {400, 100});
    cell->gameObject()->AddComponent<Image>();
    cell->gameObject()->AddComponent<Button>();
    MakeRect("Label", cell, {0, 0}, {300, 50})->gameObject()->AddComponent<Text>();
    list = view->gameObject()->AddComponent<ScrollList>();
    list->cellTemplate = cell->gameObject();
    list->SetBinder([this](GameObject& c, int index) {
      bound.push_back(index);
      boundTo[index] = &c;
      c.GetComponentInChildren<Text>()->text = "Row " + std::to_string(index);
    });
  }
  // Drags with one finger from `from` to `to` (window pixels) in a few steps.
  static void Drag(Vector2 from, Vector2 to, int steps = 5) {
    Down(0, from);
    for (int i = 1; i <= steps; ++i) Move(0, Vector2::Lerp(from, to, static_cast<float>(i) / steps));
    Up(0, to);
  }
  std::set<int> Visible() const {
    auto v = list->visibleIndices();
    return {v.begin(), v.end()};
  }
  Canvas* canvas = nullptr;
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  RectTransform* cell = nullptr;
  ScrollRect* scroll = nullptr;
  ScrollList* list = nullptr;
  std::vector<int> bound;
  std::map<int, GameObject*> boundTo;
};

TEST_F(ScrollTest, OnlyVisibleCellsAreBoundAndTheyAreRecycled) {
  list->SetItemCount(100);
  Frames(1);
  EXPECT_EQ(Visible(), (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(bound, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(list->createdCells(), 5);
  EXPECT_FALSE(cell->gameObject()->activeSelf()) << "the template itself is hidden";
  EXPECT_NEAR(content->rect().height, 100 * 100, 0.01f);
  GameObject* firstCell = boundTo[0];
  EXPECT_EQ(firstCell->GetComponentInChildren<Text>()->text, "Row 0");

  // Drag the content up by 250: rows 2..7 are in view.
  bound.clear();
  Drag({960, 540}, {960, 790});
  EXPECT_NEAR(content->anchoredPosition().y, 250, 0.01f);
  EXPECT_EQ(Visible(), (std::set<int>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(bound, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(list->createdCells(), 6) << "one more cell fits partly; the rest are reused";
  std::set<GameObject*> reused{boundTo[5], boundTo[6], boundTo[7]};
  EXPECT_TRUE(reused.count(firstCell)) << "the cell of row 0 shows a later row now";
  EXPECT_EQ(list->GetCell(0), nullptr);

  // Far down the list the cell count stays the same.
  list->ScrollToIndex(60);
  Frames(1);
  EXPECT_EQ(Visible(), (std::set<int>{60, 61, 62, 63, 64}));
  EXPECT_EQ(list->GetCell(62)->GetComponentInChildren<Text>()->text, "Row 62");
  EXPECT_LE(list->createdCells(), 6);

  // Fewer items: the content shrinks and the view comes back within it.
  list->SetItemCount(3);
  Frames(1);
  EXPECT_EQ(Visible(), (std::set<int>{0, 1, 2}));
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
}

TEST_F(ScrollTest, AClampedViewStopsAtTheContentsEnds) {
  list->SetItemCount(8);  // 800 tall in a 500 view: 300 to scroll
  Frames(1);
  Drag({960, 300}, {960, 1000});
  EXPECT_NEAR(content->anchoredPosition().y, 300, 0.01f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
  Drag({960, 700}, {960, 100});
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition().y, 150, 0.01f);
}

TEST_F(ScrollTest, AnElasticViewSpringsBackAndAFlickGlides) {
  scroll->movementType = ScrollRect::MovementType::Elastic;
  scroll->inertia = true;
  list->SetItemCount(30);
  Frames(1);
  // Pulled down past the top, it gives less than the pull, then returns.
  Down(0, {960, 500});
  Move(0, {960, 400});
  Move(0, {960, 300});
  EXPECT_LT(content->anchoredPosition().y, 0);
  EXPECT_GT(content->anchoredPosition().y, -200);
  Up(0, {960, 300});
  Frames(60);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);

  // A flick upwards keeps moving after the finger lifts, and slows down.
  Down(0, {960, 300});
  for (int i = 1; i <= 4; ++i) Move(0, {960, 300.0f + 60 * i});
  Up(0, {960, 540});
  const float released = content->anchoredPosition().y;
  Frames(10);
  const float later = content->anchoredPosition().y;
  EXPECT_GT(later, released + 20);
  Frames(300);
  EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
}

TEST_F(ScrollTest, ATapSelectsACellButADragDoesNotClickIt) {
  list->SetItemCount(20);
  std::vector<int> selected;
  list->onSelectionChanged.AddListener([&](int i) { selected.push_back(i); });
  Frames(1);
  // Row 1 spans window y 690..590.
  Down(0, {960, 640});
  Up(0, {960, 640});
  EXPECT_EQ(list->selectedIndex(), 1);
  // A drag that starts on row 2 scrolls and selects nothing.
  Drag({960, 540}, {960, 700});
  EXPECT_EQ(selected, (std::vector<int>{1}));
  EXPECT_GT(content->anchoredPosition().y, 100);
}

TEST_F(ScrollTest, ASnappingListSettlesOnTheMiddleCell) {
  list->snapToCell = true;
  list->padding = {0, 0, 200, 200};  // room for the first and last rows to sit in the middle
  list->SetItemCount(20);
  std::vector<int> selected;
  list->onSelectionChanged.AddListener([&](int i) { selected.push_back(i); });
  Frames(1);
  // Up by 330: the middle of the view (offset + 250) is then 580 into the content, where
  // row 3 (200 + 300..400) is.
  Drag({960, 400}, {960, 730});
  Frames(60);
  EXPECT_EQ(list->selectedIndex(), 3);
  EXPECT_EQ(selected, (std::vector<int>{3}));
  EXPECT_NEAR(content->anchoredPosition().y, 200 + 350 - 250, 0.5f);
}

// A cell component that records the items it is given.
class RecordingCell : public ScrollListCell {
 public:
  void SetItem(int index, const std::string& text) override {
    shown = text;
    shownIndex = index;
  }
  std::string shown;
  int shownIndex = -1;
};
REGISTER_COMPONENT(RecordingCell, "Tests.RecordingCell");

TEST_F(ScrollTest, ItemsCarryTextsToTheirCellsAsTheyScrollIn) {
  // Without a cell component the cell's first text shows the item; the binder still runs.
  std::vector<std::string> items;
  for (int i = 0; i < 30; ++i) items.push_back("Car " + std::to_string(i));
  list->SetBinder({});
  list->SetItems(items);
  Frames(1);
  EXPECT_EQ(list->itemCount(), 30);
  EXPECT_EQ(list->GetCell(2)->GetComponentInChildren<Text>()->text, "Car 2");
  list->ScrollToIndex(20);
  Frames(1);
  EXPECT_EQ(list->GetCell(21)->GetComponentInChildren<Text>()->text, "Car 21") << "a recycled cell shows its new item";
  EXPECT_EQ(list->ItemText(29), "Car 29");
  EXPECT_EQ(list->ItemText(30), "");
}

TEST_F(ScrollTest, ACellComponentIsGivenItsItemInsteadOfTheText) {
  cell->gameObject()->AddComponent<RecordingCell>();
  list->SetItems({"7", "8", "9"});
  Frames(1);
  auto* second = list->GetCell(1)->GetComponent<RecordingCell>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->shown, "8");
  EXPECT_EQ(second->shownIndex, 1);
  // The text is the binder's alone now.
  EXPECT_EQ(list->GetCell(1)->GetComponentInChildren<Text>()->text, "Row 1");
}

// A horizontal snapping list of 5 cells 300 wide in a 900 view, middle cells centred.
class SnapListTest : public ScrollTest {
 protected:
  void SetUp() override {
    ScrollTest::SetUp();
    view->SetSizeDelta({900, 300});
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->movementType = ScrollRect::MovementType::Elastic;
    cell->SetSizeDelta({300, 300});
    list->snapToCell = true;
    list->centerEnds = true;
    list->arrowKeys = true;
    list->onSelectionChanged.AddListener([this](int i) { reported.push_back(i); });
    list->SetItemCount(5);
    Frames(1);
  }
  // The content's distance from where it starts, left positive: the middle of the view
  // is at content x = offset + 450.
  float Offset() const { return -content->anchoredPosition().x; }
  // The cell centred when cell i is in the middle of the view.
  static float Centred(int i) { return 300.0f * i; }
  std::vector<int> reported;
};

TEST_F(SnapListTest, TheFirstAndLastCellsCanSitInTheMiddle) {
  list->SelectCell(0, false);
  EXPECT_NEAR(Offset(), Centred(0), 0.5f);
  list->SelectCell(4, false);
  EXPECT_NEAR(Offset(), Centred(4), 0.5f);
  EXPECT_EQ(list->selectedIndex(), 4);
  // Glides, not jumps: part way after a frame, there after a second.
  list->SelectCell(1, true, false);
  Frames(1);
  EXPECT_GT(Offset(), Centred(1) + 1);
  Frames(60);
  EXPECT_NEAR(Offset(), Centred(1), 0.5f);
  EXPECT_EQ(reported, (std::vector<int>{0, 4})) << "a selection made without notice is not reported";
}

TEST_F(SnapListTest, EachWheelNotchStepsOneCellAndReportsIt) {
  list->SelectCell(2, false, false);
  const Vector2 middle{960, 540};
  Input::QueueMouseMove(middle);
  Input::QueueMouseWheel({0, -1});  // towards the player: on
  Frames(1);
  EXPECT_EQ(list->selectedIndex(), 3);
  Input::QueueMouseWheel({0, 1});
  Input::QueueMouseWheel({0, 1});  // two notches in one frame are one turn back
  Frames(1);
  EXPECT_EQ(list->selectedIndex(), 2);
  Frames(60);
  EXPECT_NEAR(Offset(), Centred(2), 0.5f) << "the wheel moved by cells, not by free scrolling";
  EXPECT_EQ(reported, (std::vector<int>{3, 2}));
  // Over nothing of the list, the wheel does nothing to it.
  Input::QueueMouseMove({20, 20});
  Input::QueueMouseWheel({0, -1});
  Frames(1);
  EXPECT_EQ(list->selectedIndex(), 2);
}

TEST_F(SnapListTest, ADragSettlesOnTheMiddleCellAndReportsItOnce) {
  list->SelectCell(0, false, false);
  // Left by 620: the middle is then 1070 into the content, in cell 2 (900..1200 with the
  // 300 of room before the first cell).
  Drag({1200, 540}, {580, 540});
  Frames(90);
  EXPECT_EQ(list->selectedIndex(), 2);
  EXPECT_NEAR(Offset(), Centred(2), 0.5f);
  EXPECT_EQ(reported, (std::vector<int>{2}));
}

struct StepCase {
  const char* name;
  bool wrap;
  int from;
  KeyCode key;                // KeyCode::None: the controller button instead
  ControllerButton pad;
  int expected;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class SnapListStepTest : public SnapListTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SnapListStepTest, KeysAndTheControllerStepTheSelection) {
  const StepCase c = GetParam();
  list->wrapAround = c.wrap;
  list->SelectCell(c.from, false, false);
  if (c.key != KeyCode::None) {
    Input::QueueKey(c.key, true);
    Frames(1);
    Input::QueueKey(c.key, false);
  } else {
    Input::QueueControllerButton(c.pad, true);
    Frames(1);
    Input::QueueControllerButton(c.pad, false);
  }
  Frames(60);
  EXPECT_EQ(list->selectedIndex(), c.expected);
  EXPECT_NEAR(Offset(), Centred(c.expected), 0.5f);
  EXPECT_EQ(reported, c.expected == c.from ? std::vector<int>{} : std::vector<int>{c.expected});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SnapListStepTest,
    ::testing::Values(StepCase{"RightArrowOn", false, 1, KeyCode::RightArrow, ControllerButton::A, 2},
                      StepCase{"LeftArrowBack", false, 1, KeyCode::LeftArrow, ControllerButton::A, 0},
                      StepCase{"DpadRightOn", false, 3, KeyCode::None, ControllerButton::DpadRight, 4},
                      StepCase{"DpadLeftBack", false, 3, KeyCode::None, ControllerButton::DpadLeft, 2},
                      StepCase{"ClampedAtTheEnd", false, 4, KeyCode::RightArrow, ControllerButton::A, 4},
                      StepCase{"ClampedAtTheStart", false, 0, KeyCode::LeftArrow, ControllerButton::A, 0},
                      StepCase{"WrapsFromLastToFirst", true, 4, KeyCode::RightArrow, ControllerButton::A, 0},
                      StepCase{"WrapsFromFirstToLast", true, 0, KeyCode::None, ControllerButton::DpadLeft, 4},
                      // Up and down belong to other controls on a horizontal list.
                      StepCase{"UpArrowIgnored", false, 2, KeyCode::UpArrow, ControllerButton::A, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SnapListTest, TheStickStepsOncePerPush) {
  list->SelectCell(1, false, false);
  Input::QueueControllerAxis(ControllerAxis::LeftX, 0.9f);
  Frames(20);  // held: one step
  EXPECT_EQ(list->selectedIndex(), 2);
  Input::QueueControllerAxis(ControllerAxis::LeftX, 0);
  Frames(1);
  Input::QueueControllerAxis(ControllerAxis::LeftX, -0.9f);
  Frames(1);
  EXPECT_EQ(list->selectedIndex(), 1);
  Input::QueueControllerAxis(ControllerAxis::LeftX, 0);
  list->arrowKeys = false;
  Input::QueueKey(KeyCode::RightArrow, true);
  Frames(1);
  EXPECT_EQ(list->selectedIndex(), 1) << "keys off: the list stays";
}

TEST_F(ScrollTest, TheWheelScrollsAFreeListAndStopsAtItsEnds) {
  list->SetItemCount(8);  // 300 to scroll
  Frames(1);
  Input::QueueMouseMove({960, 540});
  Input::QueueMouseWheel({0, -2});
  Frames(1);
  EXPECT_NEAR(content->anchoredPosition().y, 2 * scroll->scrollSensitivity, 0.01f);
  for (int i = 0; i < 10; ++i) {
    Input::QueueMouseWheel({0, -1});
    Frames(1);
  }
  EXPECT_NEAR(content->anchoredPosition().y, 300, 0.01f) << "clamped at the bottom";
  Input::QueueMouseWheel({0, 1});
  Frames(1);
  EXPECT_NEAR(content->anchoredPosition().y, 300 - scroll->scrollSensitivity, 0.01f);
}

}  // namespace
