// The mascot step: a mascot well in view, a tap, then the first smash.
#include "tutorial/GuidFixture.h"

#include "creatures/MascotController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "support/ParamNames.h"
#include "tutorial/Guid_Mascot.h"

using GameCode::GuidType;

namespace TutorialTests {
namespace {

// A box against a camera 5 units high each way: the band is 3 units up and down and
// 5.33 across (a 16:9 window's) whatever the window's shape, so the step comes at the
// same moment on every screen.
struct ViewCase {
  const char* name;
  Engine::Vector2 center;
  float size;
  bool inView;
};

class MascotInViewTest : public TestSupport::EngineTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(MascotInViewTest, OnlyAMascotReachingIntoTheMiddleBandCounts) {
  Engine::GameObject* go = Engine::GameObject::Create("Camera");
  go->transform()->SetPosition({10, 2, -10});
  auto* camera = go->AddComponent<Engine::Camera>();
  camera->orthographicSize = 5;
  const ViewCase& c = GetParam();
  for (float aspect : {16.0f / 9.0f, 4.0f / 3.0f}) {
    camera->SetAspect(aspect);
    EXPECT_EQ(GameCode::Guid_Mascot::InView(*camera, {10 + c.center.x, 2 + c.center.y, 0}, {c.size, c.size, 0}), c.inView)
        << "aspect " << aspect;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MascotInViewTest,
    ::testing::Values(ViewCase{"in the middle", {0, 0}, 1, true}, ViewCase{"just inside the band above", {0, 3.4f}, 1, true},
                      ViewCase{"on screen near the top edge", {0, 4.2f}, 1, false},
                      ViewCase{"on screen near the bottom edge", {0, -4.2f}, 1, false},
                      ViewCase{"just inside the band across", {5.8f, 0}, 1, true},
                      ViewCase{"on screen near the right edge", {8, 0}, 1, false},
                      ViewCase{"a big one reaching in from the edge", {6.8f, 0}, 3, true}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return TestSupport::CaseName(info.param.name); });

using MascotGuidTest = GuidTest;

TEST_F(MascotGuidTest, AMascotInViewIsRingedAndTheStepEndsTwoSecondsAfterTheFirstSmash) {
  StartFirstLevel(SaveWith({"IsShowMascotGuid"}));
  Frames(30);
  ASSERT_FALSE(Level()->LevelAllMascotController().empty());
  EXPECT_EQ(Showing(), nullptr) << "the first mascot is still far ahead";
  GameCode::MascotController* mascot = Level()->LevelAllMascotController().front().get();
  const float mascotX = mascot->transform()->position().x;
  PutCarAt(mascotX - 6, 1.6f);
  ASSERT_TRUE(RunUntil([] { return IsShowing(GuidType::Mascot); }, 120));
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.1f);
  EXPECT_EQ(State().GameState, GameCode::E_GameState::GameState_Guid);
  // The ring is where the mascot is drawn.
  Engine::Camera* camera = Level()->cameraController()->Camera();
  const Engine::Vector3 drawn = camera->WorldToScreenPoint(mascot->Collider()->bounds().center);
  EXPECT_TRUE(Showing()->FocusRect().Contains({drawn.x, drawn.y}));
  // A tap off the ring does nothing; on it the game runs on to the smash.
  Tap({40, 400});
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.1f);
  Tap(*Showing()->TapPoint());
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
  EXPECT_EQ(State().GameState, GameCode::E_GameState::GameState_Battle) << "damage and the finish are live";
  ASSERT_TRUE(IsShowing(GuidType::Mascot)) << "it waits for the smash";
  EXPECT_EQ(Showing()->TapPoint(), std::nullopt);
  EXPECT_TRUE(Saved().IsShowMascotGuid());
  Engine::Input::QueueKey(Engine::KeyCode::D, true);
  ASSERT_TRUE(RunUntil([&] { return Level()->LevelGatherMascotCount() > 0; }, 600)) << "the car never hit it";
  Engine::Input::QueueKey(Engine::KeyCode::D, false);
  Frames(60);
  EXPECT_TRUE(IsShowing(GuidType::Mascot)) << "the praise stays two seconds";
  ASSERT_TRUE(RunUntil([] { return Showing() == nullptr; }, 120));
  EXPECT_FALSE(Saved().IsShowMascotGuid());
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
}

}  // namespace
}  // namespace TutorialTests
