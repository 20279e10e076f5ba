// The sky drawable: a gradient over the whole view behind everything else, with what is
// painted on it slid sideways by the material's rotation, wrapping round.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Skybox.h"
#include "engine/render/SpriteRenderer.h"
#include "RecordingRenderer.h"
#include "support/EngineFixture.h"
#include "tests/engine/render/MainCamera.h"

using namespace Engine;

namespace {

// Puts a sky on the main camera with a red to blue gradient and one sun at 90 degrees, half way
// up. The sky gets a plain pointer to the fixture's material, so tests can change the material
// between frames.
class SkyboxTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Runtime::Get().SetRenderer(&renderer);
    sky = TestSupport::MakeMainCamera({0, 0, -10}, 5)->gameObject()->AddComponent<Skybox>();
    material.gradient = {{0, Color::red()}, {1, Color(0, 0, 1, 1)}};
    Material::SkyFeature sun;
    sun.kind = "sun";
    sun.angle = 90;
    sun.height = 0.5f;
    sun.size = 0.1f;
    material.features.push_back(sun);
    material.SetFloat(Skybox::kRotation, 0);
    sky->material = &material;
  }
  void TearDown() override {
    // The renderer is a member of the fixture and goes with it, so the runtime must let go of it
    // first.
    Runtime::Get().SetRenderer(nullptr);
    EngineTest::TearDown();
  }
  // The sun's centre: the first vertex after the gradient's two rows.
  Vector2 SunCentre() const { return renderer.calls.at(0).vertices.at(4).position; }

  TestSupport::RecordingRenderer renderer{800, 600};
  Material material;
  Skybox* sky = nullptr;
};

TEST_F(SkyboxTest, TheGradientFillsTheViewBehindTheWorldWhereverTheCameraGoes) {
  auto sprite = Sprite::FromShapes({1, 1}, {VectorShape::Filled(VectorPath().AddRect({0, 0, 1, 1}), Color::green())});
  auto* sr = GameObject::Create("Box")->AddComponent<SpriteRenderer>();
  sr->sprite = sprite.get();
  // Even a very low sorting order must not put the sprite behind the sky.
  sr->sortingOrder = -100;
  // The second place is thousands of units away; the sky's vertices must land on the same pixels
  // there. The sprite moves along to stay in view.
  for (Vector3 at : {Vector3{0, 0, -10}, Vector3{5000, -300, -10}}) {
    Camera::main()->transform()->SetPosition(at);
    sr->transform()->SetPosition({at.x, at.y, 0});
    Frames(1);
    // One call holds the gradient together with its sun, the other the sprite.
    ASSERT_EQ(renderer.calls.size(), 2u);
    EXPECT_EQ(renderer.calls[0].texture, 0u) << "the sky comes first";
    const auto& v = renderer.calls[0].vertices;
    // Bottom row red, top row blue, edge to edge.
    EXPECT_EQ(v[0].color, Color::red());
    // Output y grows downwards, so 600 is the bottom edge and 0 the top.
    EXPECT_FLOAT_EQ(v[0].position.y, 600);
    EXPECT_FLOAT_EQ(v[1].position.x, 800);
    EXPECT_EQ(v[2].color, Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(v[2].position.y, 0);
    // Half way up a view 600 pixels high.
    EXPECT_NEAR(SunCentre().y, 300, 1e-3f);
  }
}

TEST_F(SkyboxTest, TurningTheSkySlidesItsSunAndAFullTurnBringsItBack) {
  // A turn spans two view widths (1600 pixels): 90 degrees is 400 pixels in.
  Frames(1);
  EXPECT_NEAR(SunCentre().x, 400, 1e-2f);
  // The rotation is taken off the sun's angle: (90 - 45) / 360 * 1600 = 200.
  material.SetFloat(Skybox::kRotation, 45);
  Frames(1);
  EXPECT_NEAR(SunCentre().x, 200, 1e-2f);
  material.SetFloat(Skybox::kRotation, 45 + 360);
  Frames(1);
  EXPECT_NEAR(SunCentre().x, 200, 1e-2f);
  // 90 - 135 = -45 degrees is -200 pixels, and one whole turn of 1600 added brings it to 1400.
  EXPECT_FLOAT_EQ(Skybox::PanoramaX(90, 135, 1600), 1400) << "wraps round the seam";
}

TEST_F(SkyboxTest, WithoutAMaterialTheCameraBackgroundShows) {
  sky->material = nullptr;
  // The frame still clears to the background, but no triangles are drawn.
  Frames(1);
  EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(SkyboxTest, EverySkyOfTheGameLoadsWithARotationAndABrokenOneIsRefused) {
  // These are the real asset files, so they have to be loaded before UseScratchAssets points the
  // loader elsewhere.
  for (int n = 1; n <= 7; ++n) {
    Material* m = Resources::Load<Material>("Materials/Skybox/Skybox_" + std::to_string(n));
    ASSERT_NE(m, nullptr) << n;
    EXPECT_TRUE(m->HasProperty(Skybox::kRotation)) << n;
    EXPECT_GE(m->gradient.size(), 2u) << n;
  }
  // The stop's "at" is text where a number is needed, so the whole material is refused and not
  // just the stop.
  WriteFile("Materials/Bad.json", R"({"gradient": [{"at": "top", "color": "#FFFFFF"}]})");
  // The stops are listed top first on purpose, so the colour at 0 is right only if they get
  // sorted.
  WriteFile("Materials/Good.json", R"({"floats": {"_Rotation": 12}, "gradient": [{"at": 1, "color": "#0000FF"}, {"at": 0, "color": "#FF0000"}]})");
  UseScratchAssets();
  TestSupport::LogCapture log;
  EXPECT_EQ(Resources::Load<Material>("Materials/Bad"), nullptr);
  EXPECT_TRUE(log.Contains("Materials/Bad"));
  Material* good = Resources::Load<Material>("Materials/Good");
  ASSERT_NE(good, nullptr);
  EXPECT_FLOAT_EQ(good->GetFloat(Skybox::kRotation), 12);
  EXPECT_EQ(good->GradientAt(0), Color::red()) << "stops are taken in height order";
  // Half way between red and blue, each of the two channels is at half.
  EXPECT_EQ(good->GradientAt(0.5f), Color(0.5f, 0, 0.5f, 1));
}

}  // namespace
