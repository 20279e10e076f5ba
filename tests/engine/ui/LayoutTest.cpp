/*
 * Tests how layout groups place and size their children, and when layout is worked out again. The
 * tests build small trees under one canvas, run a frame so that the UI pass lays them out, and
 * compare the rects, measured from the group's top-left corner, with sums written out in the
 * checks. Others count rebuilds, to show that a settled tree costs no more work and that a change
 * is picked up. The parameterised suite at the end makes one change at a time to a mixed row and
 * requires the next frame to match a forced rebuild exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "UiFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "support/ParamNames.h"

using namespace Engine;
using UiTestSupport::UiTest;

namespace {

// Rects in the group's own space, measured from its top-left corner (y down), which is
// how layout is usually reasoned about.
Rect FromTopLeft(RectTransform* group, RectTransform* child) {
  // The group's rect is relative to its pivot, so its edges are needed to move the origin to the
  // top-left corner.
  const Rect g = group->rect();
  const auto corners = child->worldCorners();
  // World corners include the canvas scale. Going back through the group's inverse gives plain
  // canvas units, so expected values hold at different window sizes.
  const Affine2 toGroup = group->localToWorld().Inverse();
  const Vector2 tl = toGroup.Apply({corners[1].x, corners[1].y});
  const Vector2 br = toGroup.Apply({corners[3].x, corners[3].y});
  // Corner 1 is the top left and corner 3 the bottom right. In a group spanning -500 to 500 and
  // -100 to 100, a child whose top-left corner is at (-480, 27.5) comes out at x 20, y 72.5.
  return {tl.x - g.xMin(), g.yMax() - tl.y, br.x - tl.x, tl.y - br.y};
}

// Allows 0.01 of a unit for float rounding, as the positions pass through a matrix and its
// inverse.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.width, w, 0.01f);
  EXPECT_NEAR(r.height, h, 0.01f);
}

class LayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  // Children start at the centre with a given size; the position hardly matters, since the group
  // is expected to overwrite it.
  RectTransform* Child(RectTransform* parent, Vector2 size, const std::string& name = "Child") {
    return MakeRect(name, parent, {0, 0}, size);
  }
  Canvas* canvas = nullptr;
};

TEST_F(LayoutTest, AHorizontalGroupPlacesChildrenWithSpacingAndPadding) {
  auto* row = MakeRect("Row", canvas->transform(), {0, 0}, {1000, 200});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // The order is left, right, top, bottom: the checks below start at 20 from the left and 10 from
  // the top.
  group->padding = {20, 30, 10, 15};
  group->spacing = 12;
  // Without control or forced expansion the children keep their own sizes, and the group decides
  // their positions alone.
  group->childControlWidth = false;
  group->childControlHeight = false;
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = false;
  group->childAlignment = TextAnchor::MiddleLeft;
  auto* a = Child(row, {100, 50}, "A");
  auto* b = Child(row, {150, 80}, "B");
  auto* c = Child(row, {60, 40}, "C");
  Frames(1);
  // Vertical middle of the padded area: top 10, bottom 15 -> inner 175 tall.
  ExpectRect(FromTopLeft(row, a), 20, 10 + (175 - 50) / 2.0f, 100, 50);
  ExpectRect(FromTopLeft(row, b), 20 + 100 + 12, 10 + (175 - 80) / 2.0f, 150, 80);
  ExpectRect(FromTopLeft(row, c), 20 + 100 + 12 + 150 + 12, 10 + (175 - 40) / 2.0f, 60, 40);
  // Both side paddings, the three widths and the two gaps add up to 384; the row's actual width of
  // 1000 plays no part.
  EXPECT_NEAR(group->preferredWidth(), 20 + 100 + 12 + 150 + 12 + 60 + 30, 1e-3f);

  // Centred along the row: the block of children moves to the middle of the padded area.
  group->childAlignment = TextAnchor::UpperCenter;
  Frames(1);
  const float block = 100 + 12 + 150 + 12 + 60;
  // The block is 334 wide in 950 of padded width, so 308 remain on each side and A starts at 328.
  EXPECT_NEAR(FromTopLeft(row, a).x, 20 + (1000 - 50 - block) / 2, 0.01f);
  EXPECT_NEAR(FromTopLeft(row, a).y, 10, 0.01f);

  // An inactive child takes no room; an ignored one is left where it is.
  b->gameObject()->SetActive(false);
  c->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  // Taken before the frame, so it records where C stood under the previous layout.
  const Rect cBefore = FromTopLeft(row, c);
  Frames(1);
  // A is now alone: the hidden and the ignored child count neither for width nor for gaps, which
  // puts A at 445.
  EXPECT_NEAR(FromTopLeft(row, a).x, 20 + (1000 - 50 - 100) / 2.0f, 0.01f);
  ExpectRect(FromTopLeft(row, c), cBefore.x, cBefore.y, cBefore.width, cBefore.height);
}

TEST_F(LayoutTest, AVerticalGroupControlsSizesFromLayoutElements) {
  auto* column = MakeRect("Column", canvas->transform(), {0, 0}, {400, 600});
  auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->padding = {10, 10, 10, 10};
  group->spacing = 10;
  group->childForceExpandHeight = false;  // widths stretch, heights come from the elements
  // Children start at zero size, so the sizes checked below can only come from the group and the
  // layout elements.
  auto* fixed = Child(column, {0, 0}, "Fixed");
  fixed->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(100);
  auto* flexible = Child(column, {0, 0}, "Flexible");
  auto* element = flexible->gameObject()->AddComponent<LayoutElement>();
  element->SetPreferredHeight(50);
  // This is the one child with a flexible height, so it takes all the height left over beyond the
  // preferred sizes.
  element->SetFlexibleHeight(1);
  auto* other = Child(column, {0, 0}, "Other");
  other->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(80);
  Frames(1);
  // 580 inner height: 100 + 10 + flexible + 10 + 80; the flexible child takes the rest.
  ExpectRect(FromTopLeft(column, fixed), 10, 10, 380, 100);
  // It starts at 10 + 100 + 10 = 120. The preferred heights of the other two and both gaps leave
  // 380 of the 580, well above its own preferred 50.
  ExpectRect(FromTopLeft(column, flexible), 10, 120, 380, 580 - 100 - 80 - 20);
  ExpectRect(FromTopLeft(column, other), 10, 600 - 10 - 80, 380, 80);
}

TEST_F(LayoutTest, AContentSizeFitterWrapsAGroupOfTexts) {
  auto* box = MakeRect("Box", canvas->transform(), {0, 0}, {500, 10});
  // With the pivot on the top edge, the box keeps its top in place and grows downwards.
  box->SetPivot({0.5f, 1});
  auto* group = box->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->padding = {16, 16, 16, 16};
  group->spacing = 8;
  group->childForceExpandHeight = false;
  auto* fitter = box->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  auto* line = Child(box, {0, 0}, "Line");
  auto* text = line->gameObject()->AddComponent<Text>();
  text->fontSize = 30;
  text->text = "short";
  Frames(1);
  const float oneLine = text->preferredHeight();
  EXPECT_GT(oneLine, 20);
  // A single child has no gap beside it, so the box is the text plus 16 above and 16 below; the
  // spacing of 8 does not appear.
  EXPECT_NEAR(box->rect().height, 32 + oneLine, 0.01f);
  // A longer text wraps inside the group's width and the box grows with it.
  text->text = "a much longer text that cannot possibly fit on a single line of this box";
  // How high the text is depends on where it wraps, so one frame is enough only if the width is
  // settled before the height.
  Frames(1);
  EXPECT_GT(text->preferredHeight(), 2 * oneLine);
  EXPECT_NEAR(box->rect().height, 32 + text->preferredHeight(), 0.01f);
  EXPECT_NEAR(line->rect().width, 500 - 32, 0.01f);
}

TEST_F(LayoutTest, AGridFillsRowsOfCells) {
  auto* area = MakeRect("Grid", canvas->transform(), {0, 0}, {350, 400});
  auto* grid = area->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 60};
  grid->spacing = {10, 5};
  grid->padding = {10, 10, 10, 10};
  std::vector<RectTransform*> cells;
  // The cells' own size of 1x1 is there to be overridden by cellSize.
  for (int i = 0; i < 5; ++i) cells.push_back(Child(area, {1, 1}, "Cell" + std::to_string(i)));
  Frames(1);
  // Three columns fit in 330 inner width.
  ExpectRect(FromTopLeft(area, cells[0]), 10, 10, 100, 60);
  // Three cells and two gaps take 320 of the 330; a fourth would need 430. The third cell starts
  // at 10 + 2 x 110 = 230, and the next row at 10 + 60 + 5 = 75.
  ExpectRect(FromTopLeft(area, cells[2]), 230, 10, 100, 60);
  ExpectRect(FromTopLeft(area, cells[3]), 10, 75, 100, 60);
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  Frames(1);
  ExpectRect(FromTopLeft(area, cells[2]), 10, 75, 100, 60);
  // With two columns, the fifth cell opens the third row: 10 + 2 x 65 = 140.
  ExpectRect(FromTopLeft(area, cells[4]), 10, 140, 100, 60);
}

TEST_F(LayoutTest, LayoutIsRebuiltOnlyWhenItsInputsChange) {
  auto* row = MakeRect("Row", canvas->transform(), {0, 0}, {600, 100});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->childControlWidth = false;
  group->childForceExpandWidth = false;
  Child(row, {100, 100}, "A");
  // Lets the first layout finish, so that the count read next is a stable starting point.
  Frames(2);
  auto& events = UIEventSystem::Get();
  const int settled = events.layoutRebuilds();
  Frames(10);
  EXPECT_EQ(events.layoutRebuilds(), settled) << "nothing changed, nothing to rebuild";

  auto* b = Child(row, {50, 100}, "B");  // a new child
  Frames(1);
  // Exactly one more: a new child must cause a rebuild, and a single one within the frame.
  EXPECT_EQ(events.layoutRebuilds(), settled + 1);
  EXPECT_NEAR(FromTopLeft(row, b).x, 100, 0.01f);
  b->SetSizeDelta({80, 100});  // a child's own size (the group does not control it)
  Frames(1);
  EXPECT_EQ(events.layoutRebuilds(), settled + 2);
  group->spacing = 20;  // a setting
  Frames(1);
  // A is 100 wide and the new gap is 20, so B moves from 100 to 120.
  EXPECT_NEAR(FromTopLeft(row, b).x, 120, 0.01f);
  const int afterSpacing = events.layoutRebuilds();
  Frames(5);
  EXPECT_EQ(events.layoutRebuilds(), afterSpacing);
  SetScreen(1920, 1080);  // the window: the group's size does not change (fixed size)
  Frames(2);
  // A rebuild depends on the row's own size changing, not on the window changing, which keeps
  // resizing cheap for fixed-size groups.
  EXPECT_EQ(events.layoutRebuilds(), afterSpacing);
}

TEST_F(LayoutTest, ForceRebuildLayoutImmediateAppliesAtOnce) {
  auto* row = MakeRect("LeftUp", canvas->transform(), {0, 0}, {600, 100});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->childControlWidth = false;
  group->childForceExpandWidth = false;
  group->spacing = 10;
  auto* gold = Child(row, {120, 50}, "Txt_Gold");
  auto* diamond = Child(row, {80, 50}, "Txt_Diamond");
  // No frame has run: placement waits for the next UI pass unless asked for now.
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  EXPECT_NEAR(FromTopLeft(row, gold).x, 0, 0.01f);
  // Width of the first child plus the gap: 120 + 10.
  EXPECT_NEAR(FromTopLeft(row, diamond).x, 130, 0.01f);
}

}  // namespace

namespace {

// The one-walk sizes agree with the property-by-property ones, priorities and all: a
// text, an image and two layout elements of different priorities on one rect.
TEST_F(LayoutTest, AllSizesAtOnceAgreeWithEachAskedAlone) {
  auto* rt = MakeRect("Mixed", canvas->transform(), {0, 0}, {300, 80});
  rt->gameObject()->AddComponent<Engine::Text>()->text = "Preferred by the text";
  // The two elements set different properties, so a value has to be chosen property by property;
  // taking the highest-priority component as a whole would lose what only the other one says.
  auto* low = rt->gameObject()->AddComponent<Engine::LayoutElement>();
  low->SetMinWidth(40);
  low->SetPreferredHeight(500);
  low->SetFlexibleWidth(3);
  auto* high = rt->gameObject()->AddComponent<Engine::LayoutElement>();
  high->SetLayoutPriority(2);
  high->SetMinHeight(25);
  high->SetFlexibleHeight(1);
  auto* plain = MakeRect("Plain", canvas->transform(), {0, 0}, {10, 10});
  plain->gameObject()->AddComponent<Engine::Image>();
  // The second rect holds just an Image with no sprite set, which covers the case where components
  // have little to say about size.
  for (Engine::RectTransform* r : {rt, plain}) {
    const auto sizes = Engine::LayoutUtility::GetSizes(r);
    // Axis 0 is the width and axis 1 the height.
    for (int axis = 0; axis < 2; ++axis) {
      SCOPED_TRACE(r->gameObject()->name() + " axis " + std::to_string(axis));
      EXPECT_EQ(sizes.min[axis], Engine::LayoutUtility::GetMinSize(r, axis));
      EXPECT_EQ(sizes.preferred[axis], Engine::LayoutUtility::GetPreferredSize(r, axis));
      EXPECT_EQ(sizes.flexible[axis], Engine::LayoutUtility::GetFlexibleSize(r, axis));
    }
  }
  // The high-priority element's say wins where it has one.
  EXPECT_EQ(Engine::LayoutUtility::GetSizes(rt).min[1], 25);
  // The flexible height comes from the high-priority element, while the flexible width of 3 was
  // set on the other.
  EXPECT_EQ(Engine::LayoutUtility::GetSizes(rt).flexible[1], 1);
}

}  // namespace

namespace {

// A row laid out from its children's own sizes: a label, an icon sized by a layout element,
// a picture sized by its sprite and a nested row; a tail shows where the rest ended.
// Each case changes one thing a layout reads; the next frame must show it, as a full
// rebuild would, however the frame's layout pass noticed it.
class LayoutChangeTest : public LayoutTest, public ::testing::WithParamInterface<struct LayoutChange> {
 public:
  void SetUp() override {
    LayoutTest::SetUp();
    row = MakeRect("Row", canvas->transform(), {0, 0}, {1800, 100});
    group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // Widths come from what the children prefer and spare room is not shared out, so a change in
    // one preferred width shifts whatever follows it.
    group->childControlWidth = true;
    group->childForceExpandWidth = false;
    group->spacing = 10;
    // Rects in the row start with zero width, so any width they show was given by the layout.
    label = Child(row, {0, 100}, "Label")->gameObject()->AddComponent<Text>();
    label->text = "Gold";
    label->fontSize = 30;
    auto* icon = Child(row, {0, 100}, "Icon");
    icon->gameObject()->AddComponent<Image>();
    iconSize = icon->gameObject()->AddComponent<LayoutElement>();
    iconSize->SetPreferredWidth(80);
    picture = Child(row, {0, 100}, "Picture")->gameObject()->AddComponent<Image>();
    auto* nestedRect = Child(row, {0, 100}, "Nested");
    // The nested row has no layout element of its own: its width has to be worked out from its
    // child, which tests that changes travel up through two groups.
    nested = nestedRect->gameObject()->AddComponent<HorizontalLayoutGroup>();
    nested->childControlWidth = true;
    nested->childForceExpandWidth = false;
    nestedChild = Child(nestedRect, {0, 100}, "Inner")->gameObject()->AddComponent<LayoutElement>();
    nestedChild->SetPreferredWidth(50);
    Child(row, {0, 100}, "Tail")->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(40);
    // Lies outside the row, so resizing it must not affect the row's places; it serves as a
    // distraction for the rect-size cases.
    other = MakeRect("Other", canvas->transform(), {0, 300}, {100, 100});
  }
  using LayoutTest::Frames;
  using LayoutTest::SetScreen;
  // A rect outside the row changes size.
  void Elsewhere() { other->SetSizeDelta(other->sizeDelta() + Vector2{5, 5}); }
  // The new child goes after Tail, so the existing children keep their places and the list from
  // Places grows by two numbers.
  void AddChild(float width) {
    Child(row, {0, 100}, "New")->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(width);
  }
  // Left edge and width of every child of the row.
  std::vector<float> Places() const {
    std::vector<float> out;
    for (int i = 0; i < row->childCount(); ++i) {
      const Rect r = FromTopLeft(row, AsRect(row->GetChild(i)));
      out.push_back(r.x);
      out.push_back(r.width);
    }
    return out;
  }

  RectTransform* row = nullptr;
  RectTransform* other = nullptr;
  HorizontalLayoutGroup* group = nullptr;
  Text* label = nullptr;
  LayoutElement* iconSize = nullptr;
  Image* picture = nullptr;
  HorizontalLayoutGroup* nested = nullptr;
  LayoutElement* nestedChild = nullptr;
  // The sprite case hands out this object's address, so it is a member and lives as long as the
  // fixture, not just as long as the callback.
  Sprite sprite{{1.2f, 0.5f}, {0.5f, 0.5f}, {1.2f, 0.5f}, {}};
};

// The fixture's base clause already names this type, but it can be defined only here, because its
// callback takes the fixture. The callback makes the change; the test runs the frame that must
// show it.
struct LayoutChange {
  const char* name;
  std::function<void(LayoutChangeTest&)> change;
};

// GoogleTest finds this by the argument's type and prints the name in failure messages in place of
// the struct's raw bytes.
void PrintTo(const LayoutChange& c, std::ostream* os) { *os << c.name; }

TEST_P(LayoutChangeTest, ShowsInTheNextFrameAsAFullRebuildWouldPlaceIt) {
  Frames(2);
  // Taken once the row has settled, as the state the change is compared with.
  const std::vector<float> before = Places();
  auto& events = UIEventSystem::Get();
  GetParam().change(*this);
  // Just one frame: a change noticed a frame late would count as missed.
  Frames(1);
  const std::vector<float> after = Places();
  EXPECT_NE(after, before) << "the change moved nothing: the case proves little";
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  // The forced rebuild is the reference, and places must match to the last bit, since both ways
  // should do the same sums on the same inputs.
  EXPECT_EQ(Places(), after) << "the frame's layout pass missed the change";
  // And it settles: nothing more to rebuild while nothing changes.
  const int settled = events.layoutRebuilds();
  // The count was read after the forced rebuild, so that one is not held against the frames that
  // follow.
  Frames(3);
  EXPECT_EQ(events.layoutRebuilds(), settled);
}

// Each entry is a complete case and gets a fresh fixture, so changes do not carry over and a new
// one needs just another line here.
const LayoutChange kLayoutChanges[] = {
    {"label text", [](LayoutChangeTest& t) { t.label->text = "Gold 12345"; }},
    {"label font size", [](LayoutChangeTest& t) { t.label->fontSize = 44; }},
    {"label bold", [](LayoutChangeTest& t) { t.label->fontStyle = FontStyle::Bold; }},
    {"label sized by a new layout element",
     [](LayoutChangeTest& t) { t.label->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(300); }},
    {"icon preferred width", [](LayoutChangeTest& t) { t.iconSize->SetPreferredWidth(120); }},
    {"icon out of layout", [](LayoutChangeTest& t) { t.iconSize->SetIgnoreLayout(true); }},
    {"icon hidden", [](LayoutChangeTest& t) { t.iconSize->gameObject()->SetActive(false); }},
    {"picture sprite", [](LayoutChangeTest& t) { t.picture->sprite = &t.sprite; }},
    {"label disabled", [](LayoutChangeTest& t) { t.label->SetEnabled(false); }},
    {"nested padding",
     [](LayoutChangeTest& t) {
       // The padding is edited in a copy and assigned back as a whole. The left side goes from 0
       // to 30, which widens the nested row and pushes Tail along.
       RectOffset padding = t.nested->padding;
       padding.left = 30;
       t.nested->padding = padding;
     }},
    {"nested child width", [](LayoutChangeTest& t) { t.nestedChild->SetPreferredWidth(90); }},
    {"row spacing", [](LayoutChangeTest& t) { t.group->spacing = 25; }},
    {"row alignment", [](LayoutChangeTest& t) { t.group->childAlignment = TextAnchor::UpperRight; }},
    {"children reordered", [](LayoutChangeTest& t) { t.label->transform()->SetAsLastSibling(); }},
    {"child added", [](LayoutChangeTest& t) { t.AddChild(70); }},
    // Rect sizes above and below the row, each while another rect elsewhere changes too.
    {"row resized with its children centred",
     [](LayoutChangeTest& t) {
       t.group->childAlignment = TextAnchor::MiddleCenter;
       // The new alignment is settled in a frame of its own, so the last frame has only the rect
       // sizes to notice.
       t.Frames(1);
       // Centring makes the row's width visible in the children's places: 600 less width moves
       // them 300 nearer to the left edge.
       t.row->SetSizeDelta({1200, 100});
       t.Elsewhere();
     }},
    {"window resized under a stretched row",
     [](LayoutChangeTest& t) {
       t.group->childAlignment = TextAnchor::MiddleCenter;
       t.row->SetAnchors({0, 0.5f}, {1, 0.5f});
       // Between anchors at 0 and 1 the size delta adds to the parent's width, so the row is the
       // parent less 100. Its size can then change without its own fields being touched.
       t.row->SetSizeDelta({-100, 100});
       t.Frames(1);
       t.SetScreen(1024, 768);
       t.Elsewhere();
     }},
    {"tail resized by hand in a row that leaves widths alone",
     [](LayoutChangeTest& t) {
       // While the group controls widths it would overwrite a size set by hand, so control is
       // given up first and that change settled.
       t.group->childControlWidth = false;
       t.Frames(1);
       // The last child is Tail. Nothing follows it, so its own width is what should change in the
       // list of places.
       AsRect(t.row->GetChild(t.row->childCount() - 1))->SetSizeDelta({90, 100});
       t.Elsewhere();
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, LayoutChangeTest, ::testing::ValuesIn(kLayoutChanges), TestSupport::ByName{});

}  // namespace
