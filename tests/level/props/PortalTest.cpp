// Portal pairs: the car passing the middle of one reappears at the other, with a short
// slow motion in real time; it does not bounce back.
#include "engine/core/Time.h"
#include "level/Portal.h"
#include "tests/level/props/PropTest.h"

namespace {

using TestSupport::PropTest;

class PortalTest : public PropTest {
 protected:
  void SetUp() override {
    PropTest::SetUp();
    const float x = CarX() + 6;
    Engine::GameObject* pair = Place("Prefabs/Props/PortalPair", x, GroundAt(x) + 1.0f);
    ASSERT_NE(pair, nullptr);
    in = pair->FindChild("Portal_In")->GetComponent<GameCode::Portal>();
    out = pair->FindChild("Portal_Out")->GetComponent<GameCode::Portal>();
    ASSERT_TRUE(in && out);
    ASSERT_EQ(in->_ower.get(), out);
  }
  float InX() const { return in->transform()->position().x; }
  float OutX() const { return out->transform()->position().x; }
  GameCode::Portal* in = nullptr;
  GameCode::Portal* out = nullptr;
};

TEST_F(PortalTest, TheCarComesOutAtThePairWithHalfARealSecondOfSlowMotion) {
  Accelerator(true);
  ASSERT_TRUE(RunUntil([&] { return CarX() > OutX() - 2; }, 600)) << "the car never reached the far portal";
  // It jumped: it is past the far portal long before it could have driven there.
  EXPECT_LT(Engine::Time::timeScale(), 0.2f);
  EXPECT_NEAR(Engine::Time::timeScale(), in->_timeScale, 1e-6);
  const int slow = FramesUntil([] { return Engine::Time::timeScale() == 1; }, 120);
  EXPECT_NEAR(slow, 30, 2) << "half a real second at 60 frames a second";
  EXPECT_FALSE(in->isTransfer);
  // No bounce: the car drives on from the far portal.
  Frames(120);
  EXPECT_GT(CarX(), OutX());
  EXPECT_TRUE(out->IsActivate) << "the far portal stays shut after the car left it";
}

TEST_F(PortalTest, ACarStandingInsideDoesNotTravelUntilItMovesPastTheMiddle) {
  PutCarAt(InX() - 0.3f, GroundAt(InX()) + 0.9f);
  Frames(90);
  EXPECT_LT(CarX(), InX() + 1) << "a car at rest was sent";
  EXPECT_GT(in->triggerCount, 0);
  Accelerator(true);
  ASSERT_TRUE(RunUntil([&] { return CarX() > OutX() - 1; }, 300));
}

}  // namespace
