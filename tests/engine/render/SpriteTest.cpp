/*
 * Covers sprites from their JSON text to the textures made of them. The loading tests write files
 * into a scratch folder, load them by resource path and look at the shapes, the rasterised pixels
 * and the captured log. The texture tests build sprites in code and ask for them at various sizes,
 * using the recording renderer to see which textures were made, reused and destroyed. What a frame
 * may rasterise is limited, so these tests run Frames to move on to the next one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Sprite.h"
#include "RecordingRenderer.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

using SpriteTest = TestSupport::EngineTest;

// Pixels are stored row by row with alpha in the top byte; the result is scaled to 0..1.
float AlphaAt(const std::vector<std::uint32_t>& px, int width, int x, int y) {
  return static_cast<float>(px[static_cast<size_t>(y * width + x)] >> 24) / 255.0f;
}
// Drops the alpha. Red is the low byte, so pure red reads 0x0000FF and pure blue 0xFF0000, the
// reverse of the order in the JSON colours.
std::uint32_t Rgb(const std::vector<std::uint32_t>& px, int width, int x, int y) {
  return px[static_cast<size_t>(y * width + x)] & 0xFFFFFFu;
}

TEST_F(SpriteTest, LoadsFromJsonByResourcePathWithCanvasUnitsAndComments) {
  UseScratchAssets();
  // The canvas gives the shapes a grid of their own: 200 x 100 steps over 2 x 1 units is 100 steps
  // to a unit.
  WriteFile("Sprites/Test/Flag.json", R"({
    // two world units wide, one high, drawn on a 200 x 100 grid
    "size": [2, 1], "pivot": [0, 0.5], "canvas": [200, 100],
    "shapes": [
      {"type": "rect", "rect": [0, 0, 100, 100], "fill": "#FF0000"},
      {"type": "circle", "center": [150, 50], "radius": 40, "fill": "#0000FFFF"}
    ]
  })");
  Sprite* s = Resources::Load<Sprite>("Sprites/Test/Flag");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->size(), Vector2(2, 1));
  EXPECT_EQ(s->pivot(), Vector2(0, 0.5f));
  EXPECT_EQ(s->shapes().size(), 2u);
  EXPECT_EQ(Resources::Load<Sprite>("Sprites/Test/Flag"), s);  // cached

  // 200 canvas steps over 40 pixels is 5 to a pixel. The rect fills columns 0 to 19, and the
  // circle is centred on (30, 10) with a radius of 8, so the corner at (39, 0) stays empty.
  auto px = s->Rasterize(40, 20);
  EXPECT_EQ(Rgb(px, 40, 5, 10), 0x0000FFu);   // red on the left half
  EXPECT_EQ(Rgb(px, 40, 30, 10), 0xFF0000u);  // blue circle centre on the right
  EXPECT_FLOAT_EQ(AlphaAt(px, 40, 39, 0), 0);   // outside the circle
}

TEST_F(SpriteTest, EveryShapeTypeAndPaintOptionReads) {
  UseScratchAssets();
  WriteFile("Sprites/All.json", R"({"size": [1, 1], "canvas": [100, 100], "shapes": [
    {"type": "polygon", "points": [[0, 0], [100, 0], [50, 100]], "fill": [1, 0, 0, 1]},
    {"type": "ellipse", "center": [50, 50], "radii": [30, 10], "fill": "#00FF0080", "rotation": 90},
    {"type": "roundrect", "rect": [10, 10, 80, 30], "corner": 8, "gradient": {"top": "#FFFFFF", "bottom": "#000000"}},
    {"type": "path", "d": "M 10 90 C 30 100 70 100 90 90", "stroke": "#000000", "strokeWidth": 3},
    {"type": "path", "points": [[0, 50], [100, 50]], "stroke": "#123456"},
    {"d": "M 0 0 L 10 0 L 10 10 Z M 2 2 L 8 2 L 8 8 Z", "fill": "#FFFFFF", "fillRule": "evenodd", "opacity": 0.5}
  ]})");
  TestSupport::LogCapture log;
  Sprite* s = Resources::Load<Sprite>("Sprites/All");
  ASSERT_NE(s, nullptr);
  // The last shape names no type and still counts, as its "d" is enough to read it as a path.
  EXPECT_EQ(s->shapes().size(), 6u);
  // The message is evaluated only when the check fails, and then there is at least one line for
  // front() to return.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  const auto& shapes = s->shapes();
  // The last two hex digits are the alpha: 0x80 is 128 of 255.
  EXPECT_NEAR(shapes[1].fill->a, 128 / 255.0f, 1e-3f);
  // Paths keep canvas steps, not world units. The radius of 30 stands upright after the quarter
  // turn, so the height is 2 * 30 = 60.
  EXPECT_NEAR(shapes[1].path.Bounds().height, 60, 1e-3f);  // turned on end
  EXPECT_EQ(shapes[5].fillRule, FillRule::EvenOdd);
  // Opacity is multiplied into the fill's alpha: 1 * 0.5.
  EXPECT_NEAR(shapes[5].fill->a, 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(shapes[4].strokeWidth, 1);  // the default width
}

TEST_F(SpriteTest, BrokenShapesAreSkippedWithAWarningAndTheRestKept) {
  UseScratchAssets();
  // Only the first of the nine entries is usable; each of the others breaks a rule of its own.
  WriteFile("Sprites/Bad.json", R"({"size": [1, 1], "shapes": [
    {"type": "circle", "center": [0.5, 0.5], "radius": 0.4, "fill": "#FFFFFF"},
    {"type": "star", "fill": "#FFFFFF"},
    {"type": "circle", "center": [0.5, 0.5], "radius": -1, "fill": "#FFFFFF"},
    {"type": "rect", "rect": [0, 0, 1, 1], "fill": "red"},
    {"type": "rect", "rect": [0, 0, 1, 1]},
    {"type": "path", "d": "M 0 0 A 1 1 0 0 1 1 1", "fill": "#FFFFFF"},
    {"type": "polygon", "points": [[0, 0], "x"], "fill": "#FFFFFF"},
    {"type": "polygon", "points": [[0, 0], [1, 0], [1, 1]], "fill": "#FFFFFF", "closed": "yes"},
    42
  ]})");
  TestSupport::LogCapture log;
  Sprite* s = Resources::Load<Sprite>("Sprites/Bad");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->shapes().size(), 1u);
  // Shapes are numbered by their place in the file, counting from 0, so skipped ones do not shift
  // the numbers of those after them.
  EXPECT_TRUE(log.Contains("Sprite \"Sprites/Bad\": shape 1 skipped: unknown type \"star\""));
  EXPECT_TRUE(log.Contains("shape 2 skipped: \"radius\" must be positive"));
  EXPECT_TRUE(log.Contains("shape 3 skipped: \"fill\" \"red\" is not #RRGGBB"));
  EXPECT_TRUE(log.Contains("shape 4 skipped: paints nothing"));
  EXPECT_TRUE(log.Contains("shape 5 skipped: \"d\": arcs"));
  EXPECT_TRUE(log.Contains("shape 6 skipped"));
  EXPECT_TRUE(log.Contains("shape 7 skipped"));
  EXPECT_TRUE(log.Contains("shape 8 skipped: is not an object"));
}

// Sprites outlive a restart of the runtime in a kept form: the same file gives the same
// sprite again, an edited one its new shapes, and a faulty one its warnings every time.
TEST_F(SpriteTest, ASpriteReadAfterARestartIsTheFileAsItIsNow) {
  // UseScratchAssets is called again after each reset, so that the loads that follow look in the
  // scratch folder.
  auto restart = [&] {
    Runtime::Reset();
    UseScratchAssets();
  };
  const char* flag = R"({"size": [2, 1], "shapes": [{"type": "rect", "rect": [0, 0, 1, 1], "fill": "#FF0000"}]})";
  const char* bad = R"({"size": [1, 1], "shapes": [{"type": "star", "fill": "#FFFFFF"}]})";
  // The second run reads the same text after a restart. It must give the same sprite, and the
  // faulty file must warn again even though it was read before.
  for (int run = 0; run < 2; ++run) {
    restart();
    WriteFile("Sprites/Flag.json", flag);
    WriteFile("Sprites/Bad.json", bad);
    Sprite* s = Resources::Load<Sprite>("Sprites/Flag");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->size(), Vector2(2, 1));
    ASSERT_EQ(s->shapes().size(), 1u);
    EXPECT_EQ(s->shapes()[0].fill->r, 1.0f);
    // Started just before the faulty file is loaded, so the warning has to come from this run's
    // load.
    TestSupport::LogCapture log;
    ASSERT_NE(Resources::Load<Sprite>("Sprites/Bad"), nullptr);
    EXPECT_TRUE(log.Contains("Sprite \"Sprites/Bad\": shape 0 skipped: unknown type \"star\"")) << "run " << run;
  }
  restart();
  // Same path, new text: size, number of shapes and colour all differ, so anything left over from
  // the earlier runs would show.
  WriteFile("Sprites/Flag.json", R"({"size": [3, 1], "shapes": [{"type": "rect", "rect": [0, 0, 1, 1], "fill": "#0000FF"},
                                     {"type": "circle", "center": [0.5, 0.5], "radius": 0.2, "fill": "#FFFFFF"}]})");
  Sprite* edited = Resources::Load<Sprite>("Sprites/Flag");
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(edited->size(), Vector2(3, 1));
  ASSERT_EQ(edited->shapes().size(), 2u);
  EXPECT_EQ(edited->shapes()[0].fill->r, 0.0f);
}

// A bad shape costs only itself, but a fault in the file's frame (syntax, size, pivot or the shape
// list) leaves no sprite at all.
TEST_F(SpriteTest, UnusableFilesGiveNullAndAnError) {
  UseScratchAssets();
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  // Each text has one fault: cut off JSON, no size, a zero width, no shapes, a list at the top
  // level, a pivot with one number.
  const Case cases[] = {
      {"Sprites/NotJson", "{\"size\": [1, 1], ", "is not valid JSON"},
      {"Sprites/NoSize", R"({"shapes": []})", "needs \"size\""},
      {"Sprites/FlatSize", R"({"size": [0, 1], "shapes": []})", "\"size\" must be positive"},
      {"Sprites/NoShapes", R"({"size": [1, 1]})", "needs \"shapes\""},
      {"Sprites/List", R"([1, 2])", "must be a JSON object"},
      {"Sprites/BadPivot", R"({"size": [1, 1], "pivot": [0.5], "shapes": []})", "\"pivot\" must be [x, y]"},
  };
  for (auto& c : cases) {
    WriteFile(std::string(c.name) + ".json", c.text);
    TestSupport::LogCapture log;
    EXPECT_EQ(Resources::Load<Sprite>(c.name), nullptr) << c.name;
    // The log may be empty when this fails, so the message checks before it takes the first line.
    EXPECT_TRUE(log.Contains(c.message)) << c.name << ": " << (log.lines.empty() ? "" : log.lines[0]);
  }
  TestSupport::LogCapture log;
  EXPECT_EQ(Resources::Load<Sprite>("Sprites/Missing"), nullptr);
  EXPECT_TRUE(log.Contains("Sprite \"Sprites/Missing\" was not found"));
}

TEST_F(SpriteTest, EverySpriteInTheAssetFolderReadsCleanly) {
  // Reads the project's real asset folder, so a broken sprite file fails here. The scratch folder
  // is not used.
  const auto root = std::filesystem::path(TUMBLEROAD_SOURCE_ASSETS);
  int count = 0;
  for (auto& entry : std::filesystem::recursive_directory_iterator(root / "Sprites")) {
    if (entry.path().extension() != ".json") continue;
    // Turns a file into its resource path: relative to the root, without extension and with
    // forward slashes on any platform.
    auto rel = std::filesystem::relative(entry.path(), root).replace_extension("").generic_string();
    TestSupport::LogCapture log;
    Sprite* s = Resources::Load<Sprite>(rel);
    ASSERT_NE(s, nullptr) << rel;
    EXPECT_TRUE(log.lines.empty()) << rel << ": " << log.lines.front();
    EXPECT_FALSE(s->shapes().empty()) << rel;
    auto px = s->Rasterize(64, 64);
    // Adds up the alpha of all 4096 pixels. More than 1 means more ink than a single opaque pixel,
    // so a sprite too faint or too far off its area to see fails.
    float ink = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) ink += AlphaAt(px, 64, x, y);
    EXPECT_GT(ink, 1) << rel << " draws nothing";
    ++count;
  }
  // Keeps the test from passing on a folder with next to nothing in it.
  EXPECT_GE(count, 2);
}

// Steps are a factor of 2^(1/4), about 1.19, apart. Sizes must never go down as the request grows,
// and a step must map to itself, or a size already rounded would move on to another step.
TEST_F(SpriteTest, SizeStepsArePowersOfAQuarterAndCapped) {
  int previous = 0;
  for (int px = 1; px <= 4000; ++px) {
    int b = Sprite::BucketSize(px);
    EXPECT_GE(b, previous);
    previous = b;
    // Half a step is 2^(1/8), about 9 percent, and rounding to whole pixels adds up to 1.6 percent
    // at 32. Below 32 the rounding weighs too much, and above the cap the result stops growing.
    if (px >= 32 && px <= Sprite::kMaxTextureSize) {
      EXPECT_NEAR(static_cast<float>(b) / px, 1.0f, 0.125f) << px;  // half a step, and rounding
    }
    EXPECT_EQ(Sprite::BucketSize(b), b) << px;  // a step maps to itself
  }
  EXPECT_EQ(Sprite::BucketSize(100000), Sprite::kMaxTextureSize);
  // Zero and negative sizes still give a texture one pixel wide.
  EXPECT_EQ(Sprite::BucketSize(0), 1);
  EXPECT_EQ(Sprite::BucketSize(-5), 1);
}

TEST_F(SpriteTest, TexturesAreCachedPerSizeStepAndTheOldestSizesGo) {
  auto sprite = Sprite::FromShapes({1, 1}, {VectorShape::Filled(VectorPath().AddRect({0, 0, 1, 1}), Color::red())});
  TestSupport::RecordingRenderer renderer;
  TextureId a = sprite->Texture(renderer, 100, 100);
  ASSERT_NE(a, 0u);
  EXPECT_EQ(renderer.textures[a].width, Sprite::BucketSize(100));
  // Opaque red, with alpha in the high byte and red in the low one.
  EXPECT_EQ(renderer.CentrePixel(a), 0xFF0000FFu);
  // Small zoom changes stay on the same step.
  EXPECT_EQ(sprite->Texture(renderer, 101, 99), a);
  EXPECT_EQ(sprite->rasterizations(), 1);
  // A slow zoom through many sizes rasterises once per step, and keeps only a few.
  for (int px = 100; px <= 1000; px += 3) {
    Frames(1);
    sprite->Texture(renderer, px, px);
  }
  EXPECT_LE(sprite->rasterizations(), 12);
  // Older sizes are destroyed as new ones come, which leaves exactly the number kept per renderer.
  EXPECT_EQ(renderer.aliveTextures(), Sprite::kTexturesPerRenderer);
  // The textures go with the sprite.
  sprite.reset();
  EXPECT_EQ(renderer.aliveTextures(), 0);
}

TEST_F(SpriteTest, AFrameOverItsRasterBudgetMakesDoWithSizesAlreadyMade) {
  // Each call makes a sprite of its own, so the three share no cached textures, only the frame's
  // budget.
  auto square = [] { return Sprite::FromShapes({1, 1}, {VectorShape::Filled(VectorPath().AddRect({0, 0, 1, 1}), Color::red())}); };
  auto a = square(), big = square(), fresh = square();
  TestSupport::RecordingRenderer renderer;
  // Starts a new frame, so the budget is whole when the first texture is made.
  Frames(1);
  TextureId small = a->Texture(renderer, 100, 100);
  big->Texture(renderer, 1024, 512);  // spends the frame's budget
  // The budget is gone, so the request for 400 gets the 100 pixel texture back and the count of
  // rasterisations stays at 1.
  EXPECT_EQ(a->Texture(renderer, 400, 400), small);
  EXPECT_EQ(a->rasterizations(), 1);
  // A sprite with nothing to fall back on is drawn all the same.
  EXPECT_NE(fresh->Texture(renderer, 50, 50), 0u);
  // The next frame has a new budget, and the size put off before is now made.
  Frames(1);
  TextureId large = a->Texture(renderer, 400, 400);
  EXPECT_NE(large, small);
  EXPECT_EQ(renderer.textures[large].width, Sprite::BucketSize(400));
}

TEST_F(SpriteTest, RenderersWithoutPixelsGetTexturesWithoutRasterising) {
  auto sprite = Sprite::FromShapes({1, 1}, {VectorShape::Filled(VectorPath().AddRect({0, 0, 1, 1}), Color::red())});
  NullRenderer null;
  // The id is usable although no pixels were made, as the count below shows.
  EXPECT_NE(sprite->Texture(null, 500, 500), 0u);
  EXPECT_EQ(sprite->rasterizations(), 0);
  // A texture of one renderer is not handed to another.
  TestSupport::RecordingRenderer recording;
  sprite->Texture(recording, 500, 500);
  // Only the recording renderer caused a rasterisation. It got a texture of its own despite the
  // same size having been asked for already.
  EXPECT_EQ(sprite->rasterizations(), 1);
  EXPECT_EQ(recording.textures.size(), 1u);
}

TEST_F(SpriteTest, DefinedSpritesLoadByPathLikeFiles) {
  // Define registers the sprite under its path, so the load below returns the same object with no
  // file written.
  Sprite* s = Sprite::Define("Sprites/Code/Dot", {0.5f, 0.5f},
                             {VectorShape::Filled(VectorPath().AddCircle({0.25f, 0.25f}, 0.25f), Color::white())});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Resources::Load<Sprite>("Sprites/Code/Dot"), s);
  EXPECT_EQ(s->path(), "Sprites/Code/Dot");
  EXPECT_EQ(s->size(), Vector2(0.5f, 0.5f));
}

}  // namespace
