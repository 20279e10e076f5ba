#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/GroundShape.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "RecordingRenderer.h"
#include "support/EngineFixture.h"
#include "tests/engine/render/MainCamera.h"

using namespace Engine;

namespace {

constexpr std::uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u;

class WorldRendererTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Runtime::Get().SetRenderer(&renderer);
    red = Square(Color::red());
    green = Square(Color::green());
    blue = Square(Color(0, 0, 1, 1));
    // 800 x 600 output: the view is x -6.67..6.67, y -5..5
    camera = TestSupport::MakeMainCamera({0, 0, -10}, 5);
  }
  void TearDown() override {
    Runtime::Get().SetRenderer(nullptr);
    EngineTest::TearDown();
  }
  static std::unique_ptr<Sprite> Square(Color color) {
    return Sprite::FromShapes({1, 1}, {VectorShape::Filled(VectorPath().AddRect({0, 0, 1, 1}), color)});
  }
  SpriteRenderer* Place(Sprite* sprite, Vector2 at, int order = 0, const char* name = "Sprite") {
    auto* sr = GameObject::Create(name)->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = order;
    sr->transform()->SetPosition(at);
    return sr;
  }
  // The centre colour of each call's texture, in draw order; 0 for untextured calls.
  std::vector<std::uint32_t> DrawnColours() const {
    std::vector<std::uint32_t> out;
    for (auto& c : renderer.calls) out.push_back(c.texture ? renderer.CentrePixel(c.texture) : 0);
    return out;
  }
  WorldRenderer& world() { return Runtime::Get().GetSubsystem<WorldRenderer>(); }

  TestSupport::RecordingRenderer renderer{800, 600};
  std::unique_ptr<Sprite> red, green, blue;
  Camera* camera = nullptr;
};

TEST_F(WorldRendererTest, ItClearsToTheCameraBackgroundAndDrawsTheSpriteWhereTheCameraSeesIt) {
  camera->backgroundColor = Color(0, 0, 1, 1);
  SpriteRenderer* sr = Place(red.get(), {2, 1});
  sr->transform()->SetLocalScale({2, 1, 1});
  Frames(1);
  ASSERT_EQ(renderer.clears.size(), 1u);
  EXPECT_EQ(renderer.clears[0], Color(0, 0, 1, 1));
  ASSERT_EQ(renderer.calls.size(), 1u);
  const auto& call = renderer.calls[0];
  // 60 pixels per unit; the sprite's centre at (2, 1) is 120 right and 60 up of the middle.
  EXPECT_NEAR(call.vertices[0].position.x, 400 + 60, 1e-3f);  // bottom left at x = 1
  EXPECT_NEAR(call.vertices[0].position.y, 300 - 30, 1e-3f);  // y = 0.5, downwards in pixels
  EXPECT_NEAR(call.vertices[2].position.x, 400 + 180, 1e-3f);
  EXPECT_NEAR(call.vertices[2].position.y, 300 - 90, 1e-3f);
  // Rasterised at the size it shows (120 x 60 pixels, to the size step).
  EXPECT_EQ(renderer.textures[call.texture].width, Sprite::BucketSize(120));
  EXPECT_EQ(renderer.textures[call.texture].height, Sprite::BucketSize(60));
  EXPECT_EQ(renderer.CentrePixel(call.texture), kRed);
  EXPECT_EQ(call.vertices[0].uv, Vector2(0, 1));  // bottom left of the texture
}

TEST_F(WorldRendererTest, FlipsSwapTheTextureCoordinatesAndTintIsTheVertexColour) {
  SpriteRenderer* sr = Place(red.get(), {0, 0});
  sr->flipX = true;
  sr->color = Color(1, 1, 1, 0.5f);
  Frames(1);
  ASSERT_EQ(renderer.calls.size(), 1u);
  EXPECT_EQ(renderer.calls[0].vertices[0].uv, Vector2(1, 1));
  EXPECT_EQ(renderer.calls[0].vertices[2].uv, Vector2(0, 0));
  EXPECT_EQ(renderer.calls[0].vertices[0].color, Color(1, 1, 1, 0.5f));
}

TEST_F(WorldRendererTest, SortingOrderThenCreationDecidesTheDrawOrder) {
  Place(red.get(), {0, 0}, 2);
  Place(green.get(), {0.2f, 0}, 0);
  Place(blue.get(), {0.4f, 0}, 1);
  Frames(1);
  EXPECT_EQ(DrawnColours(), (std::vector<std::uint32_t>{kGreen, kBlue, kRed}));

  // Equal orders: creation order.
  Runtime::Reset();
  Runtime::Get().SetRenderer(&renderer);
  GameObject::Create("Camera")->AddComponent<Camera>();
  Place(blue.get(), {0, 0}, 0);
  Place(red.get(), {0, 0}, 0);
  Place(green.get(), {0, 0}, 0);
  Frames(1);
  EXPECT_EQ(DrawnColours(), (std::vector<std::uint32_t>{kBlue, kRed, kGreen}));
}

TEST_F(WorldRendererTest, SortingLayersComeBeforeOrders) {
  SpriteRenderer* back = Place(red.get(), {0, 0}, 100);
  back->sortingLayerName = "Background";
  Place(green.get(), {0, 0}, -5);
  SpriteRenderer* front = Place(blue.get(), {0, 0}, -100);
  front->sortingLayerName = "Foreground";
  Frames(1);
  EXPECT_EQ(DrawnColours(), (std::vector<std::uint32_t>{kRed, kGreen, kBlue}));
  // An unknown layer draws as Default, with a warning.
  TestSupport::LogCapture log;
  front->sortingLayerName = "Nowhere";
  Frames(1);
  EXPECT_EQ(DrawnColours(), (std::vector<std::uint32_t>{kRed, kBlue, kGreen}));
  EXPECT_TRUE(log.Contains("Unknown sorting layer \"Nowhere\""));
}

TEST_F(WorldRendererTest, NeighboursWithOneTextureGoOutAsOneCall) {
  Place(red.get(), {-2, 0}, 0);
  Place(red.get(), {2, 0}, 0);
  Place(green.get(), {0, 0}, 1);
  Place(red.get(), {0, 2}, 2);
  Frames(1);
  ASSERT_EQ(DrawnColours(), (std::vector<std::uint32_t>{kRed, kGreen, kRed}));
  EXPECT_EQ(renderer.calls[0].vertices.size(), 8u);
  EXPECT_EQ(renderer.calls[0].indices, (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
  // Ground pieces side by side share one untextured call.
  Runtime::Reset();
  Runtime::Get().SetRenderer(&renderer);
  GameObject::Create("Camera")->AddComponent<Camera>();
  for (int i = 0; i < 3; ++i) {
    auto* g = GameObject::Create("Piece")->AddComponent<GroundShape>();
    g->SetPoints({{0, -1}, {4, 0}});
    g->transform()->SetPosition({-6.0f + 4.0f * static_cast<float>(i), 0, 0});
  }
  Frames(1);
  ASSERT_EQ(renderer.calls.size(), 1u);
  EXPECT_EQ(renderer.calls[0].texture, 0u);
}

TEST_F(WorldRendererTest, OffScreenDisabledAndMaskedOutDrawablesAreSkipped) {
  Place(red.get(), {0, 0});
  SpriteRenderer* far = Place(green.get(), {50, 0});
  Place(blue.get(), {7.1f, 0});  // its left edge at 6.6 is just inside the view
  Frames(1);
  EXPECT_EQ(world().drawnCount(), 2);
  EXPECT_EQ(world().culledCount(), 1);
  EXPECT_EQ(DrawnColours(), (std::vector<std::uint32_t>{kRed, kBlue}));

  // Moving the camera brings the far one in and pushes the others out.
  camera->transform()->SetPosition({50, 0, -10});
  Frames(1);
  EXPECT_EQ(DrawnColours(), (std::vector<std::uint32_t>{kGreen}));

  far->SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(renderer.calls.empty());
  far->SetEnabled(true);
  far->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_TRUE(renderer.calls.empty());
  far->gameObject()->SetActive(true);
  LayerMask::SetLayerName(8, "Hidden");
  far->gameObject()->SetLayer(8);
  camera->cullingMask = LayerMask(~LayerMask::GetMask({"Hidden"}).value());
  Frames(1);
  EXPECT_TRUE(renderer.calls.empty());
  camera->cullingMask = LayerMask();
  Frames(1);
  EXPECT_EQ(DrawnColours(), (std::vector<std::uint32_t>{kGreen}));
  Destroy(far->gameObject());
  Frames(2);
  EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(WorldRendererTest, HeadlessCountsFollowEachChangeAfterQuietFrames) {
  // A renderer that keeps no pixels only counts; frames in which nothing changes may
  // reuse the last counts, so each change below comes after quiet frames (long enough
  // for the drawables to settle) and must still show in the very next frame.
  NullRenderer null(800, 600);
  Runtime::Get().SetRenderer(&null);
  Place(red.get(), {0, 0});
  SpriteRenderer* far = Place(green.get(), {50, 0});
  Place(blue.get(), {7.1f, 0});
  auto expect = [&](int drawn, int culled, const char* after) {
    SCOPED_TRACE(after);
    Frames(1);
    EXPECT_EQ(world().drawnCount(), drawn);
    EXPECT_EQ(world().culledCount(), culled);
    Frames(40);
    EXPECT_EQ(world().drawnCount(), drawn);
    EXPECT_EQ(world().culledCount(), culled);
  };
  expect(2, 1, "the start");
  camera->transform()->SetPosition({50, 0, -10});
  expect(1, 2, "the camera moved");
  far->transform()->SetPosition({60, 0});
  expect(0, 3, "a drawable moved out");
  far->transform()->SetPosition({50, 0});
  expect(1, 2, "and back in");
  far->SetEnabled(false);
  expect(0, 2, "disabled");
  far->SetEnabled(true);
  expect(1, 2, "enabled");
  LayerMask::SetLayerName(8, "Hidden");
  camera->cullingMask = LayerMask(~LayerMask::GetMask({"Hidden"}).value());
  expect(1, 2, "a mask that hides nothing yet");
  far->gameObject()->SetLayer(8);
  expect(0, 2, "moved to the hidden layer");
  camera->cullingMask = LayerMask();
  expect(1, 2, "the mask cleared");
  camera->orthographicSize = 50;
  expect(3, 0, "the view widened");
  // A move amid frames nobody asked about still shows when the counts are asked for.
  Frames(3);
  far->transform()->SetPosition({500, 0});
  Frames(3);
  EXPECT_EQ(world().drawnCount(), 2);
  EXPECT_EQ(world().culledCount(), 1);
  far->transform()->SetPosition({50, 0});
  expect(3, 0, "back in the wide view");
  Destroy(far->gameObject());
  Frames(1);  // it goes at the end of this frame
  expect(2, 0, "destroyed");
  Runtime::Get().SetRenderer(&renderer);
}

TEST_F(WorldRendererTest, WithoutACameraNothingIsDrawnOrCleared) {
  Place(red.get(), {0, 0});
  camera->SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(renderer.clears.empty());
  EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(WorldRendererTest, GroundPiecesThatShareEndsLeaveNoGap) {
  auto* left = GameObject::Create("Left")->AddComponent<GroundShape>();
  left->SetPoints({{0, 0}, {5, 2}});
  left->transform()->SetPosition({-5, -3, 0});
  auto* right = GameObject::Create("Right")->AddComponent<GroundShape>();
  right->SetPoints({{0, 2}, {5, 1}});
  right->transform()->SetPosition({0, -3, 0});
  right->edgeWidth = left->edgeWidth = 0;
  Frames(1);
  ASSERT_EQ(renderer.calls.size(), 1u);
  // The fill of each piece reaches past the shared x = 0 (pixel 400).
  const auto& v = renderer.calls[0].vertices;
  float leftMax = -1e9f, rightMin = 1e9f;
  const size_t perPiece = v.size() / 2;
  for (size_t i = 0; i < perPiece; ++i) leftMax = std::max(leftMax, v[i].position.x);
  for (size_t i = perPiece; i < v.size(); ++i) rightMin = std::min(rightMin, v[i].position.x);
  EXPECT_GT(leftMax, 400);
  EXPECT_LT(rightMin, 400);
  EXPECT_LT(leftMax - rightMin, 2);  // by a hair, not more
}

TEST_F(WorldRendererTest, ComponentsRegisterWhileEnabledOnly) {
  Place(red.get(), {0, 0});
  auto* template_ = GameObject::Create("Held");
  template_->SetActive(false);
  auto* held = template_->AddComponent<SpriteRenderer>();
  held->sprite = green.get();
  Frames(1);
  EXPECT_EQ(DrawnColours(), (std::vector<std::uint32_t>{kRed}));
  template_->SetActive(true);
  Frames(1);
  EXPECT_EQ(DrawnColours(), (std::vector<std::uint32_t>{kRed, kGreen}));
}

// Each side of the listing lets go when it goes first: a drawable listed with a renderer
// that is not the runtime's current one (an old runtime's, during a reset) leaves that
// renderer when its object goes, and a renderer that goes first leaves its drawables able
// to join another.
TEST_F(WorldRendererTest, ADrawableAndTheRendererItIsListedWithMayGoInEitherOrder) {
  SpriteRenderer* kept = Place(red.get(), {-2, 0});
  SpriteRenderer* gone = Place(green.get(), {2, 0});
  auto other = std::make_unique<WorldRenderer>();
  world().RemoveDrawable(kept);
  world().RemoveDrawable(gone);
  other->AddDrawable(kept);
  other->AddDrawable(gone);
  other->AddCamera(camera);
  Destroy(gone->gameObject());
  Frames(1);  // gone is freed at the end of the frame
  other->Render(renderer);
  EXPECT_EQ(other->drawnCount(), 1);
  EXPECT_EQ(other->culledCount(), 0);

  other.reset();
  renderer.calls.clear();
  kept->SetEnabled(false);
  kept->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(DrawnColours(), (std::vector<std::uint32_t>{kRed}));
}

}  // namespace

namespace {

class DrawingFilesTest : public TestSupport::EngineTest {};

// Scenes and templates name the drawing components and their fields; copies keep them all.
TEST_F(DrawingFilesTest, ATemplateBuildsAndCopiesWithEveryDrawingField) {
  UseScratchAssets();
  WriteFile("Sprites/Red.json", R"({"size": [2, 1], "shapes": [{"type": "rect", "rect": [0, 0, 2, 1], "fill": "#FF0000"}]})");
  WriteFile("Prefabs/Level.json", R"({"name": "Level", "children": [
    {"name": "Camera", "tag": "MainCamera", "transform": {"position": [1, 2, -10]}, "components": [
      {"type": "Engine.Camera", "orthographicSize": 7.5, "backgroundColor": "#102030", "depth": 3,
       "cullingMask": ["Default"], "nearClipPlane": 0.5, "farClipPlane": 50}]},
    {"name": "Sign", "components": [
      {"type": "Engine.SpriteRenderer", "sprite": "Sprites/Red", "color": "#FFFFFF80", "flipX": true, "flipY": true,
       "sortingOrder": 4, "sortingLayerName": "Foreground"}]},
    {"name": "Ground", "components": [
      {"type": "Engine.GroundShape", "points": [[0, 0], [5, 1], [10, 0]], "depth": 6, "fillColor": "#804020",
       "fillColorBottom": "#402010", "edgeColor": "#20A020", "edgeWidth": 0.4, "sortingOrder": -2,
       "sortingLayerName": "Background"}]}
  ]})");
  TestSupport::LogCapture log;
  GameObject* original = Resources::Load<GameObject>("Prefabs/Level");
  ASSERT_NE(original, nullptr);
  GameObject* copy = Instantiate(*original);
  GameObject* twice = Instantiate(*copy);  // a copy of a live copy
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();

  for (GameObject* level : {copy, twice}) {
    auto* cam = level->FindChild("Camera")->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7.5f);
    EXPECT_EQ(cam->backgroundColor.B8(), 0x30);
    EXPECT_FLOAT_EQ(cam->depth, 3);
    EXPECT_EQ(cam->cullingMask.value(), 1u);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 50);

    auto* sign = level->FindChild("Sign")->GetComponent<SpriteRenderer>();
    ASSERT_NE(sign, nullptr);
    ASSERT_TRUE(sign->sprite);
    EXPECT_EQ(sign->sprite->size(), Vector2(2, 1));
    EXPECT_EQ(sign->color.A8(), 0x80);
    EXPECT_TRUE(sign->flipX);
    EXPECT_TRUE(sign->flipY);
    EXPECT_EQ(sign->sortingOrder, 4);
    EXPECT_EQ(sign->sortingLayerName, "Foreground");

    auto* ground = level->FindChild("Ground")->GetComponent<GroundShape>();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->points, (std::vector<Vector2>{{0, 0}, {5, 1}, {10, 0}}));
    EXPECT_FLOAT_EQ(ground->depth, 6);
    EXPECT_EQ(ground->fillColor.R8(), 0x80);
    EXPECT_EQ(ground->fillColorBottom.R8(), 0x40);
    EXPECT_EQ(ground->edgeColor.G8(), 0xA0);
    EXPECT_FLOAT_EQ(ground->edgeWidth, 0.4f);
    EXPECT_EQ(ground->sortingOrder, -2);
    EXPECT_EQ(ground->sortingLayerName, "Background");
  }
  // The loaded template itself is not part of the world: only the copies draw.
  TestSupport::RecordingRenderer renderer;
  Runtime::Get().SetRenderer(&renderer);
  Frames(1);
  EXPECT_EQ(Runtime::Get().GetSubsystem<WorldRenderer>().drawnCount(), 4);
  ASSERT_FALSE(renderer.clears.empty());
  EXPECT_EQ(renderer.clears.back().R8(), 0x10);
  Runtime::Get().SetRenderer(nullptr);
}

}  // namespace

namespace {

// Only the parts of a moved tree that hold drawables are looked at; a drawable whose
// branch is hung elsewhere follows its new parent, and no longer its old one.
TEST_F(WorldRendererTest, DrawablesFollowTheTreesTheyAreHungIn) {
  NullRenderer null(800, 600);
  Runtime::Get().SetRenderer(&null);
  auto* first = GameObject::Create("First")->transform();
  auto* second = GameObject::Create("Second")->transform();
  auto* branch = GameObject::Create("Branch")->transform();
  branch->SetParent(first);
  GameObject::Create("Bare")->transform()->SetParent(first);
  SpriteRenderer* sr = Place(red.get(), {0, 0});
  sr->transform()->SetParent(branch);
  auto expect = [&](int drawn, const char* after) {
    SCOPED_TRACE(after);
    Frames(1);
    EXPECT_EQ(world().drawnCount(), drawn);
    Frames(40);
    EXPECT_EQ(world().drawnCount(), drawn);
  };
  expect(1, "the start");
  first->SetPosition({50, 0, 0});
  expect(0, "its grandparent moved away");
  branch->SetParent(second, false);
  expect(1, "its branch hung under the other at the same local place");
  second->SetPosition({60, 0, 0});
  expect(0, "the new parent moved away");
  branch->SetParent(nullptr, false);
  expect(1, "let go at its local place");
  branch->SetPosition({0, 50, 0});
  expect(0, "moved itself");
  Runtime::Get().SetRenderer(&renderer);
}

}  // namespace
