/*
 * Checks how a camera maps between world, viewport and screen, and how the main camera is chosen.
 * Most mapping tests install a local NullRenderer of a known size, since the output's aspect sets
 * the width of the view, and then compare converted points with values worked out by hand or with
 * a round trip. The runtime is handed the address of that local renderer, so each of these tests
 * clears it again before the renderer goes out of scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

class CameraTest : public TestSupport::EngineTest {
 protected:
  // The size is half the height of the view in world units, and the angle is in degrees,
  // counter-clockwise.
  Camera* MakeCamera(Vector3 position, float size, float angle = 0, const char* tag = "MainCamera") {
    auto* go = GameObject::Create("Camera");
    go->SetTag(tag);
    go->transform()->SetPosition(position);
    go->transform()->SetEulerZ(angle);
    auto* camera = go->AddComponent<Camera>();
    camera->orthographicSize = size;
    return camera;
  }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(CameraTest, ScreenAndViewportPointsRoundTripAtManySizesAspectsAndPlaces) {
  struct Output {
    int width, height;
  };
  const Output outputs[] = {{1280, 720}, {720, 1280}, {100, 100}, {1920, 1080}};
  const float sizes[] = {1, 5, 12.5f};
  const Vector3 places[] = {{0, 0, -10}, {37.5f, -12, -10}, {-1000, 250, -3}};
  const float angles[] = {0, 30, -135};
  const Vector3 points[] = {{0, 0, 0}, {3, -2, 0}, {-1000.5f, 251, 5}, {40, -9, 0}};

  for (auto out : outputs) {
    NullRenderer renderer(out.width, out.height);
    Runtime::Get().SetRenderer(&renderer);
    for (float size : sizes)
      for (Vector3 place : places)
        for (float angle : angles) {
          Camera* cam = MakeCamera(place, size, angle);
          for (Vector3 p : points) {
            const std::string what = std::to_string(out.width) + "x" + std::to_string(out.height) + " size " +
                                     std::to_string(size) + " angle " + std::to_string(angle);
            // Float rounding grows with distance, so the tolerance does too: a point 1250 units
            // from the camera, adding x and y, may be off by 1.25, while nearby ones get 0.001.
            const float tol = 1e-3f * std::max(1.0f, std::fabs(p.x - place.x) + std::fabs(p.y - place.y));
            ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, tol, what);
            ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, tol, what);
            // The z is the distance ahead of the camera. On the 100 by 100 output this pixel lies
            // outside the picture, so conversions must not clamp.
            Vector3 screen{123, 456, 7};
            ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen)), screen, 0.05f, what);
          }
          Destroy(cam->gameObject());
          // Lets the destruction take effect, so that cameras do not pile up over the 108
          // combinations.
          Frames(1);
        }
    Runtime::Get().SetRenderer(nullptr);
  }
}

TEST_F(CameraTest, TheViewSpansTwiceTheSizeUpAndTheAspectTimesThatAcross) {
  NullRenderer renderer(1280, 720);
  Runtime::Get().SetRenderer(&renderer);
  Camera* cam = MakeCamera({10, 5, -10}, 5);
  EXPECT_FLOAT_EQ(cam->aspect(), 1280.0f / 720.0f);
  ExpectNear(cam->WorldToScreenPoint({10, 5, 0}), {640, 360, 10}, 1e-3f, "centre; z is the distance ahead");
  ExpectNear(cam->WorldToScreenPoint({10, 10, 0}), {640, 720, 10}, 1e-3f, "top edge");
  // Screen origin is the bottom left with y pointing up; half the view is 5 units high and 5 times
  // 16/9, about 8.89, wide.
  ExpectNear(cam->WorldToScreenPoint({10 - 5 * 1280.0f / 720.0f, 0, 0}), {0, 0, 10}, 1e-2f, "bottom left");
  ExpectNear(cam->ViewportToWorldPoint({1, 1, cam->nearClipPlane}), {10 + 5 * 1280.0f / 720.0f, 10, -9.7f}, 1e-3f,
             "top right at the near plane");
  Rect view = cam->viewBounds();
  EXPECT_NEAR(view.height, 10, 1e-4f);
  EXPECT_NEAR(view.width, 10 * 1280.0f / 720.0f, 1e-3f);

  // A resized output changes the aspect; a set aspect wins until reset.
  renderer.Resize(500, 1000);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
  cam->SetAspect(2);
  // The right edge is the camera's x plus size times aspect: 10 + 5 * 2 = 20. After the reset the
  // 500 by 1000 output gives 10 + 5 * 0.5 = 12.5.
  EXPECT_NEAR(cam->ViewportToWorldPoint({1, 0.5f, 0}).x, 20, 1e-4f);
  cam->ResetAspect();
  EXPECT_NEAR(cam->ViewportToWorldPoint({1, 0.5f, 0}).x, 12.5f, 1e-4f);
  Runtime::Get().SetRenderer(nullptr);
}

TEST_F(CameraTest, TurningTheCameraTurnsTheView) {
  NullRenderer renderer(1000, 1000);
  Runtime::Get().SetRenderer(&renderer);
  Camera* cam = MakeCamera({0, 0, -10}, 5, 90);
  // Turned a quarter counter-clockwise, the camera's right points up the world.
  Vector3 s = cam->WorldToScreenPoint({0, 4, 0});
  // Ten units fill 1000 pixels, so 4 units along the camera's right land 400 pixels right of the
  // centre at 500.
  EXPECT_NEAR(s.x, 900, 1e-2f);
  EXPECT_NEAR(s.y, 500, 1e-2f);
  Rect view = MakeCamera({0, 0, -10}, 5, 45)->viewBounds();
  // The bounds are the upright box around the turned view: a 10 by 10 square at 45 degrees needs
  // 10 times the root of 2.
  EXPECT_NEAR(view.width, 10 * std::sqrt(2.0f), 1e-3f);
  // Turned on after being looked through, the view follows each new angle.
  cam->transform()->SetEulerZ(-90);
  s = cam->WorldToScreenPoint({0, 4, 0});
  EXPECT_NEAR(s.x, 100, 1e-2f);
  EXPECT_NEAR(s.y, 500, 1e-2f);
  cam->transform()->SetEulerZ(0);
  s = cam->WorldToScreenPoint({0, 4, 0});
  EXPECT_NEAR(s.x, 500, 1e-2f);
  EXPECT_NEAR(s.y, 900, 1e-2f);
  Runtime::Get().SetRenderer(nullptr);
}

TEST_F(CameraTest, WithoutARendererTheOutputIs1280By720) {
  Camera* cam = MakeCamera({0, 0, 0}, 1);
  EXPECT_EQ(cam->pixelWidth(), 1280);
  EXPECT_EQ(cam->pixelHeight(), 720);
  // 720 pixels over a view 2 units high.
  EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 360);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* plain = MakeCamera({}, 5, 0, "Untagged");
  // With no tagged camera around, an untagged one serves as the fallback.
  EXPECT_EQ(Camera::main(), plain);
  Camera* tagged = MakeCamera({}, 5, 0, "MainCamera");
  Camera* tagged2 = MakeCamera({}, 5, 0, "MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), tagged2);
  // An inactive object rules its camera out just as disabling the camera does, which leaves only
  // the untagged one.
  tagged2->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), plain);
  // Re-enabled, the older camera is first again: order is creation, not enabling.
  tagged->SetEnabled(true);
  tagged2->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), tagged);
  EXPECT_EQ(Camera::allCameras().size(), 3u);
  Destroy(tagged->gameObject());
  Frames(1);
  EXPECT_EQ(Camera::main(), tagged2);
}

}  // namespace
