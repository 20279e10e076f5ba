// The scrolling background: strips ride with the camera, slide back with the car's speed
// and take turns, the one that left the view moving in behind the other.
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "level/BgRoll.h"
#include "level/CameraController.h"
#include "tests/level/props/PropTest.h"

namespace {

using TestSupport::PropTest;

TEST_F(PropTest, BackgroundStripsSlideWithTheCarAndTakeTurns) {
  Engine::Transform* camera = Level()->cameraController()->transform();
  Engine::GameObject* prefab = Engine::Resources::Load<Engine::GameObject>("Prefabs/Props/BgStrips");
  ASSERT_NE(prefab, nullptr);
  Engine::GameObject* row = Engine::Instantiate(*prefab, camera);
  row->transform()->SetLocalPosition({-14, -6, 10});
  auto* a = row->FindChild("Strip_0")->GetComponent<GameCode::BgRoll>();
  auto* b = row->FindChild("Strip_1")->GetComponent<GameCode::BgRoll>();
  a->rollSpeed = b->rollSpeed = 2;  // quick, so a short drive shows a full turn
  Frames(2);
  const float width = a->Width();
  ASSERT_GT(width, 10);
  // Ranked: the second strip starts one width to the right of the first.
  EXPECT_NEAR(b->transform()->localPosition().x - a->transform()->localPosition().x, width, 1e-3);

  const float before = a->transform()->localPosition().x;

  Accelerator(true);
  bool wrapped = false;
  for (int i = 0; i < 900 && !wrapped; ++i) {
    Frames(1);
    wrapped = a->transform()->localPosition().x > b->transform()->localPosition().x;
  }
  ASSERT_TRUE(wrapped) << "the first strip never moved in behind the second";
  // It joins the strip it follows, overlapping by the small seam offset.
  EXPECT_NEAR(a->transform()->localPosition().x - b->transform()->localPosition().x, width + a->OffectX, 0.5f);
  EXPECT_LT(b->transform()->localPosition().x, before + width);
}

}  // namespace
