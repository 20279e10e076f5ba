/*
 * Tests what UI graphics send to the renderer, without drawing real pixels. A RecordingRenderer
 * stands in for the window and keeps the draw calls with their vertices, indices, texture and
 * clip, and the tests compare those with geometry worked out by hand. Tests change some widgets,
 * call Draw to get one fresh frame and then read the recorder, so what they read belongs to the
 * latest frame. Recorded positions have y pointing down, while widget positions and pointer
 * positions have y pointing up.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "UiFixture.h"

using namespace Engine;
using UiTestSupport::RecordingRenderer;
using UiTestSupport::UiTest;

namespace {

// At 1920x1080 canvas units are window pixels, with the canvas centre at (960, 540).
class GraphicsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The recorder is set before the canvas is made, so the 1920x1080 size is in force from the
    // start.
    UseRenderer(&recorder);
    canvas = MakeCanvas();
  }
  void TearDown() override {
    // The base fixture is torn down while the recorder is still set; the pointer to it is dropped
    // afterwards, before the member itself is destroyed.
    UiTest::TearDown();
    UseRenderer(nullptr);
  }
  // Starts from a cleared recorder, so calls from an earlier frame do not add to the counts and
  // areas of this one.
  void Draw() {
    recorder.Clear(Color::black());
    Frames(1);
  }
  RecordingRenderer recorder{1920, 1080};
  Canvas* canvas = nullptr;
};

// One fill setting with the outline and area it should leave. Both are needed: a triangle and a
// full rectangle can share the same bounds, as the radial eighth and the radial quarter do.
struct FillCase {
  const char* name;
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  Rect bounds;  // in window pixels, y down
  // In square pixels. The radial eighth gives 10000, half of its 200x100 quarter, so an eighth of
  // a turn reaches the rectangle's corner; a true 45 degree cut would give 5000.
  float area;
};

TEST_F(GraphicsTest, FillAmountClipsTheDrawnGeometry) {
  // A 400x200 image centred on the window spans x 760..1160, y 440..640 (y down).
  const FillCase cases[] = {
      {"left quarter", Image::FillMethod::Horizontal, Image::Left, true, 0.25f, {760, 440, 100, 200}, 20000},
      {"right half", Image::FillMethod::Horizontal, Image::Right, true, 0.5f, {960, 440, 200, 200}, 40000},
      {"bottom 30%", Image::FillMethod::Vertical, Image::Bottom, true, 0.3f, {760, 580, 400, 60}, 24000},
      {"top 30%", Image::FillMethod::Vertical, Image::Top, true, 0.3f, {760, 440, 400, 60}, 24000},
      {"radial eighth", Image::FillMethod::Radial360, Image::Bottom360, true, 0.125f, {760, 540, 200, 100}, 10000},
      {"radial quarter", Image::FillMethod::Radial360, Image::Bottom360, true, 0.25f, {760, 540, 200, 100}, 20000},
      {"radial half, from the top", Image::FillMethod::Radial360, Image::Top360, true, 0.5f, {960, 440, 200, 200}, 40000},
      {"radial three quarters", Image::FillMethod::Radial360, Image::Bottom360, true, 0.75f, {760, 440, 400, 200}, 60000},
      {"radial quarter, anticlockwise", Image::FillMethod::Radial360, Image::Bottom360, false, 0.25f, {960, 540, 200, 100}, 20000},
      {"radial 90 half", Image::FillMethod::Radial90, Image::BottomLeft, true, 0.5f, {760, 440, 400, 200}, 40000},
      {"nothing", Image::FillMethod::Horizontal, Image::Left, true, 0, {0, 0, 0, 0}, 0},
      {"everything", Image::FillMethod::Radial360, Image::Bottom360, true, 1, {760, 440, 400, 200}, 80000},
  };
  Image* image = MakeImage("Gauge", canvas->transform(), {0, 0}, {400, 200});
  image->type = Image::Type::Filled;
  // One image is reused for all cases, so each has to set all four fill fields, even those its
  // method does not use.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->fillAmount = c.amount;
    Draw();
    // The argument is a texture id; a plain image without rounded corners draws with texture 0.
    EXPECT_NEAR(recorder.Area(0), c.area, 1.0f);
    // With nothing drawn there are no bounds to compare, so the area of 0 is the whole check.
    if (c.area > 0) {
      const Rect b = recorder.Bounds(0);
      EXPECT_NEAR(b.x, c.bounds.x, 0.01f);
      EXPECT_NEAR(b.y, c.bounds.y, 0.01f);
      EXPECT_NEAR(b.width, c.bounds.width, 0.01f);
      EXPECT_NEAR(b.height, c.bounds.height, 0.01f);
    }
  }
}

TEST_F(GraphicsTest, ARoundedFillIsCutTheSameWay) {
  Image* image = MakeImage("Bar", canvas->transform(), {0, 0}, {400, 40});
  image->cornerRadius = 20;
  image->type = Image::Type::Filled;
  image->fillMethod = Image::FillMethod::Horizontal;
  image->fillAmount = 0.5f;
  Draw();
  ASSERT_EQ(recorder.calls.size(), 1u);
  const TextureId rounded = recorder.calls[0].texture;
  EXPECT_NE(rounded, 0u) << "rounded corners come from the shared corner texture";
  EXPECT_NEAR(recorder.Bounds(rounded).width, 200, 0.01f);
  // Texture coordinates follow the cut: the cut edge samples the solid middle.
  float maxU = 0;
  // The width alone could not tell a cut shape from one squeezed into half the space; the largest
  // u can.
  for (const auto& v : recorder.calls[0].vertices) maxU = std::max(maxU, v.uv.x);
  EXPECT_LT(maxU, 0.6f);
}

TEST_F(GraphicsTest, CanvasGroupAlphaMultipliesDownTheTree) {
  auto* outer = MakeRect("Outer", canvas->transform(), {0, 0}, {500, 500});
  outer->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* inner = MakeRect("Inner", outer, {0, 0}, {400, 400});
  auto* group = inner->gameObject()->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  Image* image = MakeImage("Dot", inner, {0, 0}, {100, 100});
  image->color = {1, 0.5f, 0, 0.8f};
  Draw();
  ASSERT_EQ(recorder.calls.size(), 1u);
  const Color c = recorder.calls[0].vertices[0].color;
  // The image's own alpha is multiplied by both groups: 0.8 x 0.5 x 0.5 = 0.2. Green stays at 0.5,
  // so the colour channels are not scaled by opacity.
  EXPECT_NEAR(c.a, 0.2f, 1e-5f);
  EXPECT_NEAR(c.g, 0.5f, 1e-5f);
  // A group that ignores its parents starts again from its own alpha.
  group->ignoreParentGroups = true;
  Draw();
  // The outer group no longer counts: 0.8 x 0.5 = 0.4.
  EXPECT_NEAR(recorder.calls[0].vertices[0].color.a, 0.4f, 1e-5f);
  // Fully transparent draws nothing.
  group->alpha = 0;
  Draw();
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(GraphicsTest, NeighboursWithTheSameTextureShareADrawCall) {
  MakeImage("A", canvas->transform(), {-300, 0}, {100, 100});
  MakeImage("B", canvas->transform(), {0, 0}, {100, 100});
  MakeImage("C", canvas->transform(), {300, 0}, {100, 100});
  Draw();
  EXPECT_EQ(recorder.calls.size(), 1u);
  // Three rectangles of two triangles each: 3 x 6 = 18 indices in the one call.
  EXPECT_EQ(recorder.calls[0].indices.size(), 18u);
  // A text between them has its own texture: three runs.
  auto* label = MakeRect("Label", canvas->transform(), {0, 200}, {300, 60});
  // Drawing follows sibling order, so index 1 puts the text between A and B. The runs are A, the
  // text, then B and C together, since those two are still neighbours.
  label->SetSiblingIndex(1);
  label->gameObject()->AddComponent<Text>()->text = "hi";
  Draw();
  EXPECT_EQ(recorder.calls.size(), 3u);
}

TEST_F(GraphicsTest, RectMask2DClipsDrawingAndHits) {
  auto* viewport = MakeRect("Viewport", canvas->transform(), {0, 0}, {200, 200});
  viewport->gameObject()->AddComponent<RectMask2D>();
  Image* inside = MakeImage("Big", viewport, {0, 150}, {200, 200});  // half above the viewport
  Image* outside = MakeImage("Free", canvas->transform(), {500, 0}, {100, 100});
  Draw();
  ASSERT_EQ(recorder.calls.size(), 2u);
  ASSERT_TRUE(recorder.calls[0].clip.has_value());
  // The 200x200 viewport is centred on (960, 540), so it starts at 860 and 440.
  EXPECT_EQ(*recorder.calls[0].clip, Rect(860, 440, 200, 200));
  EXPECT_FALSE(recorder.calls[1].clip.has_value()) << "clipping ends with the mask's subtree";
  // The part of the image outside the viewport cannot be hit.
  auto& events = UIEventSystem::Get();
  // The image spans 50 to 250 above the centre and the viewport ends at 100. A point 80 above is
  // in both; one 180 above is in the image but clipped away.
  EXPECT_EQ(events.Raycast({960, 540 + 80}), inside->gameObject());
  EXPECT_EQ(events.Raycast({960, 540 + 180}), nullptr);
  EXPECT_EQ(events.Raycast({1460, 540}), outside->gameObject());
}

TEST_F(GraphicsTest, ShadowsAndOutlinesDrawCopiesBehind) {
  Image* image = MakeImage("Card", canvas->transform(), {0, 0}, {100, 100});
  image->color = {1, 1, 1, 0.5f};
  auto* shadow = image->gameObject()->AddComponent<Shadow>();
  shadow->effectDistance = {10, -10};
  shadow->effectColor = {0, 0, 0, 0.5f};
  Draw();
  ASSERT_EQ(recorder.calls.size(), 1u);
  const auto& v = recorder.calls[0].vertices;
  // Two rectangles of four vertices: the shadow's copy at 0 to 3, the image at 4 to 7.
  ASSERT_EQ(v.size(), 8u);
  // The copy comes first (underneath), moved right and down, tinted, with the image's opacity.
  EXPECT_NEAR(v[0].position.x - v[4].position.x, 10, 1e-4f);
  // The effect distance is -10 with y up, which is +10 in the recorder's y-down pixels.
  EXPECT_NEAR(v[0].position.y - v[4].position.y, 10, 1e-4f);
  // The shadow's alpha is multiplied by the image's: 0.5 x 0.5 = 0.25.
  EXPECT_EQ(v[0].color, Color(0, 0, 0, 0.25f));
  EXPECT_EQ(v[4].color, Color(1, 1, 1, 0.5f));

  // The shadow is switched off so that the next count covers the outline alone.
  shadow->SetEnabled(false);
  image->gameObject()->AddComponent<Outline>()->effectDistance = {2, 2};
  Draw();
  // Four shifted copies and the image itself: 5 x 4 = 20 vertices. Copies 2 units out on both
  // sides widen the 100 to 104.
  EXPECT_EQ(recorder.calls[0].vertices.size(), 20u);
  EXPECT_NEAR(recorder.Bounds(0).width, 104, 1e-3f);
}

}  // namespace
