// The level camera as a player sees it: locked to the car at the level's offset, wider
// while a pedal is held high above the ground, easing back once the pedal is let go.
#include <string>

#include "engine/core/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "tests/level/LevelTest.h"

namespace {

class CameraControllerTest : public TestSupport::LevelTest {
 protected:
  GameCode::CameraController& CameraCtl() { return *Level()->cameraController(); }
  float Size() { return CameraCtl().CurSize(); }
};

TEST_F(CameraControllerTest, TheCameraSitsExactlyAtTheCarPlusTheOffsetEveryFrame) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  Accelerator(true);
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    const Engine::Vector3 car = Car()->transform()->position();
    const Engine::Vector3 cam = CameraCtl().transform()->position();
    ASSERT_FLOAT_EQ(cam.x, car.x + CameraCtl().Offect().x) << "frame " << i;
    ASSERT_FLOAT_EQ(cam.y, car.y + CameraCtl().Offect().y) << "frame " << i;
    ASSERT_FLOAT_EQ(cam.z, -10);
  }
  EXPECT_GT(Car()->transform()->position().x, 3) << "the car should have driven off";
}

TEST_F(CameraControllerTest, DrivingOnTheGroundKeepsTheSmallestView) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  Accelerator(true);
  Frames(120);
  ASSERT_GT(Car()->Speed(), 3);
  // speed x min x 0.01 plus height x 0.05 x min stays under the minimum near the ground.
  EXPECT_FLOAT_EQ(Size(), CameraCtl().MinSize());
}

TEST_F(CameraControllerTest, HighAboveTheGroundWithAPedalHeldTheViewWidensAndEasesBackAfterRelease) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  PutCarAt(20, 100);
  Accelerator(true);
  Frames(2);
  const Engine::Vector3 at = Car()->transform()->position();
  Engine::RaycastHit2D ground =
      Engine::Physics2D::Raycast({at.x, at.y}, {0, -1}, 1000, Engine::LayerMask::GetMask({"Ground"}));
  ASSERT_TRUE(ground);
  ASSERT_GT(ground.distance, 90);
  // The height term alone, plus the speed of the press.
  EXPECT_NEAR(Size(),
              ground.distance * CameraCtl().distanceSizeRate * CameraCtl().MinSize() +
                  CameraCtl().curClickCarMaxSpeed * CameraCtl().MinSize() * CameraCtl().moveSizeRate,
              0.01f);
  EXPECT_GT(Size(), 4 * CameraCtl().MinSize());

  Accelerator(false);
  Frames(2);
  // Each frame closes 1/120 of the gap to the minimum (0.5 per second at 60 frames).
  const float before = Size() - CameraCtl().MinSize();
  Frames(1);
  const float after = Size() - CameraCtl().MinSize();
  EXPECT_NEAR(after / before, 1 - 0.5f / 60, 1e-4);
  EXPECT_EQ(CameraCtl().curClickCarMaxSpeed, 0);
}

}  // namespace
