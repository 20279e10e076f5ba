#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/UiFixture.h"
#include "framework/Font_Manager.h"
#include "framework/Font_Manager1.h"

namespace {

using namespace GameCore;
using Engine::Color;

Color Gray(int byte) { return {byte / 255.0f, byte / 255.0f, byte / 255.0f, 1}; }

TEST(FontGradientTest, ColoursAlongTheGradient) {
  struct Case {
    float center, t;
    int gray;  // black to white, so every channel is the same byte
  };
  const Case cases[] = {
      {0.5f, 0, 0},
      {0.5f, 1, 255},
      {0.5f, 0.5f, 127},   // the middle is the truncated blend of 127.5
      {0.5f, 0.25f, 32},   // lower half: 63 * 0.5 = 31.5, rounded to even
      {0.48f, 0.24f, 30},  // 61 * 0.5 = 30.5, to even again
      {0.5f, 0.8f, 234},   // upper half: 204 + 51 * 0.6 = 234.6, truncated
      {0.5f, 0.75f, 223},
      {0, 0.9f, 0},        // 0: all the first colour
      {3, 0.4f, 255},      // 3: all the second
      {3, 0, 255},
      {1, 1, 255},         // the middle at the top
      {1, 0.5f, 64},
      {2, 1, 128},         // past it
      {0.5f, -1, 0},       // outside 0..1
      {0.5f, 2, 255},
  };
  for (const auto& c : cases) {
    Color color = Font_Manager::GradientColor(Color::black(), Color::white(), c.center, c.t);
    EXPECT_EQ(color, Gray(c.gray)) << "center " << c.center << ", t " << c.t;
  }
  // Channels blend apart, alpha too.
  EXPECT_EQ(Font_Manager::GradientColor({1, 0, 0, 0}, {0, 0, 1, 1}, 0.5f, 1), Color(0, 0, 1, 1));
}

TEST(FontGradientTest, EveryVertexIsColouredByItsPlaceOnTheAxis) {
  Engine::UIMesh mesh;
  // Two glyph rows, the lower one from y 0 to 10, the upper one from 30 to 40.
  mesh.AddQuad({0, 0, 20, 10}, Color::red());
  mesh.AddQuad({5, 30, 20, 10}, Color::red());
  Font_Manager::ApplyGradient(mesh, Font_Manager::Axis::Vertical, Color::black(), Color::white(), 0.5f);
  for (const auto& v : mesh.vertices) {
    Color expected = Font_Manager::GradientColor(Color::black(), Color::white(), 0.5f, v.position.y / 40);
    EXPECT_EQ(v.color, expected) << v.position.y;
  }
  Font_Manager::ApplyGradient(mesh, Font_Manager::Axis::Horizontal, Color::black(), Color::white(), 0.5f);
  for (const auto& v : mesh.vertices)
    EXPECT_EQ(v.color, Font_Manager::GradientColor(Color::black(), Color::white(), 0.5f, v.position.x / 25));

  // A flat mesh is all first colour; an empty one stays empty.
  Engine::UIMesh flat;
  flat.AddQuad({0, 0, 10, 0}, Color::red());
  Font_Manager::ApplyGradient(flat, Font_Manager::Axis::Vertical, Color::black(), Color::white(), 0.5f);
  for (const auto& v : flat.vertices) EXPECT_EQ(v.color, Color::black());
  Engine::UIMesh empty;
  Font_Manager::ApplyGradient(empty, Font_Manager::Axis::Vertical, Color::black(), Color::white(), 0.5f);
  EXPECT_TRUE(empty.vertices.empty());
}

class FontGradientDrawTest : public UiTestSupport::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    UseRenderer(&recorder);
    canvas = MakeCanvas();
  }
  void TearDown() override {
    UiTest::TearDown();
    UseRenderer(nullptr);
  }
  // Drawn colours of the lowest and highest (or leftmost and rightmost) vertex.
  std::pair<Color, Color> Ends(bool vertical) {
    recorder.Clear(Color::black());
    Frames(1);
    EXPECT_EQ(recorder.calls.size(), 1u);
    if (recorder.calls.empty()) return {};
    const auto& v = recorder.calls[0].vertices;
    // Window pixels run downwards, so the lowest vertex has the largest y.
    auto key = [vertical](const Engine::RenderVertex& r) { return vertical ? -r.position.y : r.position.x; };
    auto [lo, hi] = std::minmax_element(v.begin(), v.end(), [&](auto& a, auto& b) { return key(a) < key(b); });
    return {lo->color, hi->color};
  }
  UiTestSupport::RecordingRenderer recorder{1920, 1080};
  Engine::Canvas* canvas = nullptr;
};

TEST_F(FontGradientDrawTest, TheEffectsColourWhatIsDrawn) {
  Engine::Image* label = MakeImage("Txt_Title", canvas->transform(), {0, 0}, {300, 60});
  auto* vertical = label->gameObject()->AddComponent<Font_Manager>();
  vertical->BottomColor = Color::red();
  vertical->TopColor = Color::yellow();
  auto [bottom, top] = Ends(true);
  EXPECT_EQ(bottom, Color::red());
  EXPECT_EQ(top, Font_Manager::GradientColor(Color::red(), Color::yellow(), 0.5f, 1));

  vertical->SetEnabled(false);
  auto* horizontal = label->gameObject()->AddComponent<Font_Manager1>();
  horizontal->LeftColor = Color::green();
  horizontal->RightColor = Color::black();
  horizontal->center = 3;
  auto [left, right] = Ends(false);
  EXPECT_EQ(left, Color::black());
  EXPECT_EQ(right, Color::black());

  // Switched off, the graphic keeps its own colour.
  horizontal->SetEnabled(false);
  auto [plainLow, plainHigh] = Ends(true);
  EXPECT_EQ(plainLow, Color::white());
  EXPECT_EQ(plainHigh, Color::white());
}

}  // namespace
