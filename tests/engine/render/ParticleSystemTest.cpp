// Particle culling boxes and drawing through the world renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "RecordingRenderer.h"
#include "support/EngineFixture.h"
#include "tests/engine/render/MainCamera.h"

using namespace Engine;

namespace {

// The box of every particle's own world position, grown as the culling box is.
Rect Reference(const ParticleSystem& ps, float biggestSize) {
  if (ps.particleCount() == 0) return {};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < ps.particleCount(); ++i) {
    const Vector2 p = ps.ParticlePosition(i);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  const float big = biggestSize * 4;
  return {x0 - big, y0 - big, x1 - x0 + 2 * big, y1 - y0 + 2 * big};
}

class ParticleDrawTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Runtime::Get().SetRenderer(&renderer);
    camera = TestSupport::MakeMainCamera({0, 0, -10}, 5);  // the view is x -6.67..6.67, y -5..5
  }
  void TearDown() override {
    Runtime::Get().SetRenderer(nullptr);
    EngineTest::TearDown();
  }
  // Triangles drawn this frame with a corner inside the output.
  int VerticesOnScreen() const {
    int n = 0;
    for (const auto& c : renderer.calls)
      for (const auto& v : c.vertices)
        if (v.position.x >= 0 && v.position.x <= 800 && v.position.y >= 0 && v.position.y <= 600) ++n;
    return n;
  }
  TestSupport::RecordingRenderer renderer{800, 600};
  Camera* camera = nullptr;
};

TEST_F(ParticleDrawTest, AStillEmitterIsDrawnOnceItsParticlesAreBornAndWhereTheyFly) {
  // Off to the left of the view, still, and silent when it joins the renderer.
  auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  ps->transform()->SetPosition({-12, 0, 0});
  ps->rateOverTime = 0;
  ps->direction = 0;
  ps->spread = 0;
  ps->startSpeedMin = ps->startSpeedMax = 20;
  ps->startLifetimeMin = ps->startLifetimeMax = 2;
  ps->startSizeMin = ps->startSizeMax = 0.2f;
  Frames(2);
  EXPECT_EQ(VerticesOnScreen(), 0);
  ps->Emit(5);
  Frames(1);
  EXPECT_EQ(VerticesOnScreen(), 0);  // still left of the view
  // A third of a second later they are 6.7 units on, inside the view.
  Frames(20);
  EXPECT_GT(VerticesOnScreen(), 0);
  // Gone: nothing left to draw.
  Frames(120);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(VerticesOnScreen(), 0);
}

struct SpaceCase {
  const char* name;
  ParticleSimulationSpace space;
  bool viewport;
  bool turned = true;  // the chain above turns; else it only moves and stretches
};

class ParticleBoxTest : public TestSupport::EngineTest, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(ParticleBoxTest, TheCullingBoxHoldsTheLiveParticlesEveryFrame) {
  auto* camGo = TestSupport::MakeMainCamera({3, 1, -10}, 5)->gameObject();
  // A turned, scaled parent, so local particles go through a chain of transforms.
  const float turn = GetParam().turned ? 1.0f : 0.0f;
  auto* parent = GameObject::Create("Car");
  parent->transform()->SetPosition({2, -1, 0});
  parent->transform()->SetLocalEulerZ(33 * turn);
  parent->transform()->SetLocalScale({1.5f, 0.75f, 1});
  auto* go = GameObject::Create("Smoke");
  go->transform()->SetParent(parent->transform(), false);
  go->transform()->SetLocalPosition({-1, 0.5f, 0});
  go->transform()->SetLocalEulerZ(-10 * turn);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->simulationSpace = GetParam().space;
  ps->viewportSpace = GetParam().viewport;
  ps->rateOverTime = 40;
  ps->rateOverDistance = 2;
  ps->spread = 120;
  ps->startSpeedMin = 1;
  ps->startSpeedMax = 4;
  ps->startLifetimeMin = 0.1f;
  ps->startLifetimeMax = 0.6f;
  ps->startSizeMin = 0.1f;
  ps->startSizeMax = 0.4f;
  ps->gravityModifier = 0.5f;
  ps->drag = 0.8f;
  float biggest = 0;
  int checked = 0;
  for (int frame = 0; frame < 90; ++frame) {
    // The car drives and turns; the camera follows now and then.
    parent->transform()->SetPosition({2 + frame * 0.05f, -1 + 0.01f * frame, 0});
    parent->transform()->SetLocalEulerZ((33 + frame * 1.5f) * turn);
    if (frame % 10 == 0) camGo->transform()->SetPosition({3 + frame * 0.05f, 1, -10});
    if (frame == 40) ps->Emit(15);
    Frames(1);
    if (ps->particleCount() == 0) continue;
    // Sizes do not change over a life: the biggest live one sets the margin.
    biggest = 0;
    for (int i = 0; i < ps->particleCount(); ++i) biggest = std::max(biggest, ps->ParticleSize(i));
    const Rect want = Reference(*ps, biggest);
    // Handed out after the particles left the last box, it has room to spare; asked
    // again, it is the box itself.
    const Rect roomy = ps->bounds();
    EXPECT_LE(roomy.x, want.x);
    EXPECT_LE(roomy.y, want.y);
    EXPECT_GE(roomy.xMax(), want.xMax());
    EXPECT_GE(roomy.yMax(), want.yMax());
    const Rect got = ps->bounds();
    EXPECT_EQ(got.x, want.x) << "frame " << frame;
    EXPECT_EQ(got.y, want.y) << "frame " << frame;
    EXPECT_EQ(got.width, want.width) << "frame " << frame;
    EXPECT_EQ(got.height, want.height) << "frame " << frame;
    ++checked;
  }
  EXPECT_GT(checked, 60);
  ps->Clear();
  const Rect empty = ps->bounds();
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.height, 0);
}

INSTANTIATE_TEST_SUITE_P(Spaces, ParticleBoxTest,
                         ::testing::Values(SpaceCase{"World", ParticleSimulationSpace::World, false},
                                           SpaceCase{"Local", ParticleSimulationSpace::Local, false},
                                           SpaceCase{"LocalUnturned", ParticleSimulationSpace::Local, false, false},
                                           SpaceCase{"View", ParticleSimulationSpace::World, true}),
                         [](const ::testing::TestParamInfo<SpaceCase>& info) { return std::string(info.param.name); });

}  // namespace
