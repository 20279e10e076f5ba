#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIEventSystem.h"
#include "UiFixture.h"
#include "support/ParamNames.h"

using namespace Engine;
using UiTestSupport::UiTest;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.width, w, 0.01f);
  EXPECT_NEAR(r.height, h, 0.01f);
}

using RectTransformTest = UiTest;

struct ScreenCase {
  int width, height;
  float scale;
};

TEST_F(RectTransformTest, AReferenceLayoutFollowsTheWindow) {
  // A stretched panel fills the window; a button anchored to the top-right corner keeps
  // its margin in reference units, scaled with the window.
  const ScreenCase cases[] = {{1280, 720, 2.0f / 3.0f}, {1920, 1080, 1.0f}, {2560, 1080, 1.1547005f}, {960, 1080, 0.7071068f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    SetScreen(c.width, c.height);
    Canvas* canvas = MakeCanvas();
    auto* panel = RectTransform::Create("Panel", canvas->transform());
    panel->Stretch();
    auto* button = RectTransform::Create("Corner", panel);
    button->SetAnchors({1, 1}, {1, 1});
    button->SetPivot({1, 1});
    button->SetSizeDelta({200, 100});
    button->SetAnchoredPosition({-20, -20});
    Frames(1);

    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    ExpectRect(panel->worldRect(), 0, 0, static_cast<float>(c.width), static_cast<float>(c.height));
    const float s = c.scale;
    ExpectRect(button->worldRect(), c.width - 220 * s, c.height - 120 * s, 200 * s, 100 * s);
    Destroy(canvas->gameObject());
    Frames(1);
  }
}

TEST_F(RectTransformTest, AWindowResizeKeepsAnchoredPositions) {
  Canvas* canvas = MakeCanvas();
  auto* bottomLeft = MakeRect("BL", canvas->transform(), {50, 40}, {100, 100}, {0, 0});
  Frames(1);
  EXPECT_NEAR(bottomLeft->worldRect().x, (50 - 50) * 2.0f / 3.0f, 0.01f);
  SetScreen(1920, 1080);
  Frames(1);
  EXPECT_EQ(bottomLeft->anchoredPosition(), Vector2(50, 40));
  ExpectRect(bottomLeft->worldRect(), 0, -10, 100, 100);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPositionAndBack) {
  // Tweens move localPosition; the rect must follow, and anchoredPosition must agree.
  Canvas* canvas = MakeCanvas();
  auto* rt = MakeRect("R", canvas->transform(), {0, 0}, {100, 50}, {1, 0});
  rt->SetPivot({1, 0});
  Frames(1);
  // Canvas is 1920x1080 in reference units with its pivot in the middle: the
  // bottom-right anchor is at (960, -540).
  EXPECT_EQ(Vector2(rt->localPosition()), Vector2(960, -540));
  rt->SetLocalPosition({900, -500, 0});
  EXPECT_EQ(rt->anchoredPosition(), Vector2(-60, 40));
  rt->SetAnchoredPosition({-10, 10});
  EXPECT_EQ(Vector2(rt->localPosition()), Vector2(950, -530));
  // World position is window pixels.
  rt->SetPosition({640, 360, 0});
  EXPECT_NEAR(rt->anchoredPosition().x, -960, 0.01f);
  EXPECT_NEAR(rt->anchoredPosition().y, 540, 0.01f);
}

TEST_F(RectTransformTest, PivotSizeAndOffsets) {
  Canvas* canvas = MakeCanvas();
  auto* parent = MakeRect("P", canvas->transform(), {0, 0}, {400, 200});
  auto* rt = RectTransform::Create("R", parent);
  rt->SetAnchors({0, 0}, {1, 0.5f});  // stretches over the lower half
  rt->SetPivot({0.25f, 1});
  rt->SetSizeDelta({-20, 10});
  rt->SetAnchoredPosition({5, 0});
  ExpectRect(rt->rect(), -95, -110, 380, 110);
  // offsetMin/Max are the corners relative to their anchors.
  EXPECT_NEAR(rt->offsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(rt->offsetMin().y, -10, 1e-4f);
  EXPECT_NEAR(rt->offsetMax().x, -10, 1e-4f);
  EXPECT_NEAR(rt->offsetMax().y, 0, 1e-4f);
  rt->SetOffsetMin({10, 10});
  rt->SetOffsetMax({-10, -10});
  ExpectRect(rt->rect(), -95, -80, 380, 80);
  // The pivot sits at the anchors' reference point plus anchoredPosition: here the
  // parent's local x of the pivot is -200 + 0.25*400 + anchored.x.
  EXPECT_NEAR(rt->localPosition().x, -200 + 100 + rt->anchoredPosition().x, 1e-4f);

  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_NEAR(rt->rect().width, 100, 1e-4f);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 30, 50);
  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  // 30 below the parent's top edge, 50 tall.
  const float parentTop = parent->worldRect().yMax();
  EXPECT_NEAR(corners[1].y, parentTop - 30 * 2.0f / 3.0f, 0.01f);
  EXPECT_NEAR(corners[1].y - corners[0].y, 50 * 2.0f / 3.0f, 0.01f);
}

TEST_F(RectTransformTest, ScreenPointsConvertToLocalPoints) {
  Canvas* canvas = MakeCanvas();
  auto* rt = MakeRect("R", canvas->transform(), {300, 0}, {200, 100});
  rt->SetLocalEulerZ(90);
  Frames(1);
  Vector2 local;
  // The rect's pivot is at canvas (300, 0): window (840, 360). Turned a quarter to the
  // left, a point 20 px above the pivot is at local x = 20 / scale.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {840, 380}, local));
  EXPECT_NEAR(local.x, 30, 0.01f);
  EXPECT_NEAR(local.y, 0, 0.01f);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {840 - 30, 360}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {840 - 40, 360}));
  rt->SetLocalScale({0, 0, 1});
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {840, 380}, local));
}

// A chain canvas > outer > inner > leaf whose map to the window was read once, then
// changed somewhere along it: the map read again is the chain's as it is now.
struct ChainChange {
  const char* name;
  std::function<void(RectTransform& outer, RectTransform& inner, RectTransform& leaf, RectTransform& other)> change;
};
void PrintTo(const ChainChange& c, std::ostream* os) { *os << c.name; }

class WorldMapTest : public UiTest, public ::testing::WithParamInterface<ChainChange> {};

TEST_P(WorldMapTest, FollowsEveryChangeAlongTheChain) {
  Canvas* canvas = MakeCanvas();
  auto* outer = MakeRect("Outer", canvas->transform(), {100, 50}, {600, 400});
  auto* inner = MakeRect("Inner", outer, {-40, 30}, {300, 200});
  auto* leaf = MakeRect("Leaf", inner, {20, -10}, {80, 40});
  auto* other = MakeRect("Other", canvas->transform(), {-300, -200}, {100, 100});
  Frames(1);
  const Vector2 point{7, -3};
  const Vector2 before = leaf->localToWorld().Apply(point);
  GetParam().change(*outer, *inner, *leaf, *other);
  const Vector3 expected = leaf->TransformPoint({point.x, point.y, 0});
  const Vector2 after = leaf->localToWorld().Apply(point);
  EXPECT_NEAR(after.x, expected.x, 0.01f);
  EXPECT_NEAR(after.y, expected.y, 0.01f);
  EXPECT_GT(std::fabs(after.x - before.x) + std::fabs(after.y - before.y), 0.5f) << "the change moves the leaf";
}

const ChainChange kChainChanges[] = {
    {"leaf moved", [](auto&, auto&, RectTransform& leaf, auto&) { leaf.SetAnchoredPosition({60, 5}); }},
    {"inner moved", [](auto&, RectTransform& inner, auto&, auto&) { inner.SetAnchoredPosition({0, 0}); }},
    {"outer scaled", [](RectTransform& outer, auto&, auto&, auto&) { outer.SetLocalScale({2, 0.5f, 1}); }},
    {"outer turned", [](RectTransform& outer, auto&, auto&, auto&) { outer.SetLocalEulerZ(30); }},
    {"inner resized", [](auto&, RectTransform& inner, RectTransform& leaf, auto&) {
       leaf.SetAnchors({1, 1}, {1, 1});
       inner.SetSizeDelta({500, 300});
     }},
    {"leaf under another parent",
     [](auto&, auto&, RectTransform& leaf, RectTransform& other) { leaf.SetParent(&other, false); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, WorldMapTest, ::testing::ValuesIn(kChainChanges), TestSupport::ByName{});

TEST_F(RectTransformTest, FilesAndCopiesKeepTheRectFields) {
  UseScratchAssets();
  WriteFile("Prefabs/UI/Card.json", R"({
    "name": "Card",
    "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                  "sizeDelta": [-40, 120], "anchoredPosition": [0, -30]},
    "children": [
      {"name": "Label", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                      "position": [12, 8], "sizeDelta": [50, 20]}}
    ]
  })");
  Canvas* canvas = MakeCanvas();
  GameObject* prefab = Resources::Load<GameObject>("Prefabs/UI/Card");
  ASSERT_NE(prefab, nullptr);
  GameObject* copy = Instantiate(*prefab, canvas->transform());
  auto* card = dynamic_cast<RectTransform*>(copy->transform());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->anchorMin(), Vector2(0, 1));
  EXPECT_EQ(card->sizeDelta(), Vector2(-40, 120));
  EXPECT_EQ(card->anchoredPosition(), Vector2(0, -30));
  ExpectRect(card->rect(), -940, -120, 1880, 120);
  // In a file, a rect's "position" is its anchoredPosition: here 12, 8 from the
  // bottom-left corner, whatever the card's width was when the template was read.
  auto* label = dynamic_cast<RectTransform*>(card->Find("Label"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->anchoredPosition(), Vector2(12, 8));
  ExpectRect(label->worldRect(), (960 - 940 + 12) * 2.0f / 3.0f, (1080 - 30 - 120 + 8) * 2.0f / 3.0f, 50 * 2.0f / 3.0f,
             20 * 2.0f / 3.0f);

  GameObject* second = Instantiate(*copy, canvas->transform());
  auto* secondCard = dynamic_cast<RectTransform*>(second->transform());
  ASSERT_NE(secondCard, nullptr);
  EXPECT_EQ(secondCard->pivot(), Vector2(0.5f, 1));
  EXPECT_EQ(secondCard->anchoredPosition(), Vector2(0, -30));
  EXPECT_EQ(dynamic_cast<RectTransform*>(secondCard->Find("Label"))->anchoredPosition(), label->anchoredPosition());
}

}  // namespace
