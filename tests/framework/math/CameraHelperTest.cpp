/*
 * Checks the camera geometry helpers: whether a collider overlaps an orthographic view, and where
 * the corners of a view volume and of a bounding box lie. The expected values are worked out by
 * hand from a camera 10 units high and 20 wide. Corner order is part of the contract, so results
 * are compared index by index.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "framework/CameraHelper.h"
#include "support/EngineFixture.h"

namespace {

using namespace GameCore;
using Engine::GameObject;
using Engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraHelperTest : public TestSupport::EngineTest {
 protected:
  // Sees 10 units up and down and 20 across around (x, y).
  Engine::Camera* MakeCamera(float x, float y) {
    GameObject* go = GameObject::Create("Main Camera");
    go->transform()->SetPosition({x, y, -10});
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->orthographicSize = 5;
    camera->SetAspect(2);
    return camera;
  }
  static Engine::BoxCollider2D* Box(Vector3 position, float size = 2) {
    GameObject* go = GameObject::Create("Mascot");
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<Engine::BoxCollider2D>();
    box->SetSize({size, size});
    return box;
  }
};

TEST_F(CameraHelperTest, AColliderIsInViewWhileAnyPartOfItIs) {
  Engine::Camera* camera = MakeCamera(0, 0);
  struct Case {
    Vector3 position;
    bool visible;
  };
  // 2 x 2 boxes: their nearest edge is one unit from their centre.
  const Case cases[] = {
      {{0, 0, 0}, true},       {{0, 5.9f, 0}, true},       {{0, 6.1f, 0}, false},
      {{0, -6.1f, 0}, false},  {{10.9f, 0, 0}, true},      {{11.1f, 0, 0}, false},
      {{-11.1f, 3, 0}, false}, {{-10.9f, -5.9f, 0}, true}, {{0, 0, 1500}, false},  // beyond the far plane
  };
  for (const auto& c : cases) {
    auto* box = Box(c.position);
    // A frame runs after the box is placed, before its collider is tested against the view.
    Frames(1);
    // The view reaches 5 up and 10 sideways. A box at y 5.9 has its lower edge at 4.9 and is seen;
    // at 6.1 that edge is at 5.1 and it is not. Sideways, 10.9 and 11.1 give 9.9 and 10.1.
    EXPECT_EQ(CameraHelper::ObjIsView(*camera, *box), c.visible) << c.position.x << ", " << c.position.y;
  }
  // The view moves with the camera.
  auto* far = Box({31, 0, 0});
  Frames(1);
  EXPECT_FALSE(CameraHelper::ObjIsView(*camera, *far));
  // The view now spans x 15 to 35 and covers the box from 30 to 32. No frame runs before the
  // check, so the helper must use the camera's current position.
  camera->transform()->SetPosition({25, 0, -10});
  EXPECT_TRUE(CameraHelper::ObjIsView(*camera, *far));
}

TEST_F(CameraHelperTest, CornersOfTheViewVolume) {
  Engine::Camera* camera = MakeCamera(10, 5);
  auto corners = CameraHelper::GetOrthographicCameraVertices(*camera);
  // The camera stands at z -10, so its clip distances are measured from there.
  const float nearZ = -10 + camera->nearClipPlane, farZ = -10 + camera->farClipPlane;
  const Vector3 expected[8] = {{20, 10, farZ},  {20, 0, farZ},  {0, 10, farZ},  {0, 0, farZ},
                               {20, 10, nearZ}, {20, 0, nearZ}, {0, 10, nearZ}, {0, 0, nearZ}};
  // Far corners come before near, right before left and top before bottom, so index 0 is far top
  // right and 7 is near bottom left.
  for (int i = 0; i < 8; ++i) ExpectNear(corners[i], expected[i]);
  // Turned a quarter to the left, its right points up the world.
  camera->transform()->SetEulerZ(90);
  corners = CameraHelper::GetCameraVertices(*camera);
  // A quarter turn takes the offset (10, 5) to (-5, 10), so corner 0 moves from (20, 10) to (5,
  // 15).
  ExpectNear(corners[0], {10 - 5, 5 + 10, farZ});
  ExpectNear(corners[7], {10 + 5, 5 - 10, nearZ});
}

TEST(BoundingBoxTest, CornersInTheirOrder) {
  // Centre (1, 2, 3) with size (2, 4, 6) spans 0 to 2, 0 to 4 and 0 to 6. The corners follow the
  // same order as the camera's, with the larger z first.
  Engine::Bounds2D bounds{{1, 2, 3}, {2, 4, 6}};
  auto corners = CameraHelper::GetBoundingBoxVertices(bounds);
  const Vector3 expected[8] = {{2, 4, 6}, {2, 0, 6}, {0, 4, 6}, {0, 0, 6}, {2, 4, 0}, {2, 0, 0}, {0, 4, 0}, {0, 0, 0}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(corners[i], expected[i]) << i;
}

}  // namespace
