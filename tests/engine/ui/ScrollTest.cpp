#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/ui/ScrollList.h"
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

}  // namespace
