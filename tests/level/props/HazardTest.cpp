// Spikes, springs and updrafts acting on the car.
#include <string>

#include "engine/core/Ref.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "creatures/MascotController.h"
#include "level/ObstacleProp.h"
#include "level/Spine.h"
#include "level/Spring.h"
#include "level/UpDraft.h"
#include "support/ParamNames.h"
#include "tests/level/props/PropTest.h"
#include "vehicle/E_GameFailType.h"

namespace {

using TestSupport::PropTest;

TEST_F(PropTest, ASpikeFallsOnceTheCarIsWithinReachAndKillsIt) {
  const float x = CarX() + 7;
  GameCode::Spine* spike = PlaceWith<GameCode::Spine>("Prefabs/Props/Spike", x, GroundAt(x) + 2.6f);
  ASSERT_NE(spike, nullptr);
  const float reach = spike->_distanceToPlayerX;
  // The car starts 7 away from the spike. With a longer reach it would fall at once and the
  // waiting check below would mean nothing.
  ASSERT_LT(reach, 7);
  Frames(60);
  EXPECT_FALSE(spike->Released()) << "it fell before the car came near";
  const float hungAt = spike->transform()->position().y;
  EXPECT_NEAR(hungAt, GroundAt(x) + 2.6f, 1e-3);

  // Parked under it: it falls on the roof and the run ends.
  PutCarAt(x, GroundAt(x) + 0.9f);
  ASSERT_TRUE(RunUntil([&] { return Level()->IsFailing(); }, 240)) << "the spike never killed the car";
  EXPECT_TRUE(spike->Released());
  // The spike kills by emptying the HP, which is why the run ends with the zero-HP fail type.
  EXPECT_LE(Harm().CurHp(), 0);
  EXPECT_EQ(Level()->FailType(), GameCode::E_GameFailType::GameFail_Hp_Zero);
}

TEST_F(PropTest, ASpikeDoesNoHarmWhileTheMascotBoostRuns) {
  const float x = CarX() + 2;
  // Turns the boost on directly, with no mascot on the road. It has to be running before the spike
  // is placed and the car is put under it.
  Car()->killMascot();
  ASSERT_TRUE(Car()->IskillMascot());
  const float hp = Harm().CurHp();
  PlaceWith<GameCode::Spine>("Prefabs/Props/Spike", x, GroundAt(x) + 2.6f);
  PutCarAt(x, GroundAt(x) + 0.9f);
  Frames(90);
  EXPECT_FALSE(Level()->IsFailing());
  EXPECT_GT(Harm().CurHp(), hp - 5) << "only the drain may cost HP";
}

TEST_F(PropTest, ASpikeLandingOnAnObstacleBreaksIt) {
  const float x = CarX() + 30;
  auto* crate = PlaceWith<GameCode::ObstacleProp>("Prefabs/Props/Crate", x, GroundAt(x) + 0.62f);
  auto* spike = PlaceWith<GameCode::Spine>("Prefabs/Props/Spike", x, GroundAt(x) + 3.5f);
  // The car is 30 away, so with the distance check left on the spike would go on hanging. The flag
  // is cleared before any frame runs.
  spike->_isCheckPlayer = false;  // drops at once
  Engine::Ref<GameCode::ObstacleProp> ref = crate;
  // A broken crate is later destroyed, and the ref then turns false instead of dangling. The crate
  // must be seen dead before that happens.
  ASSERT_TRUE(RunUntil([&] { return ref && ref->IsDead(); }, 180));
}

TEST_F(PropTest, ASpikeLandingOnAMascotKillsIt) {
  const float x = CarX() + 30;
  auto* mascot = PlaceWith<GameCode::MascotController>("Prefabs/Mascot/Mascot_01", x, GroundAt(x) + 0.6f);
  ASSERT_NE(mascot, nullptr);
  mascot->_hp = 1e6f;  // no knock could kill it: only the spike's touch
  Frames(10);
  // The mascot may have shifted during the ten frames, so the spike is hung over where it stands
  // now, not over `x`.
  auto* spike = PlaceWith<GameCode::Spine>("Prefabs/Props/Spike", mascot->transform()->position().x, GroundAt(x) + 4);
  spike->_isCheckPlayer = false;
  Engine::Ref<GameCode::MascotController> ref = mascot;
  // Unlike the crate above, a mascot that is already destroyed counts as killed too.
  EXPECT_TRUE(RunUntil([&] { return !ref || ref->IsDead(); }, 180)) << "the mascot survived the spike";
}

struct SpringCase {
  std::string name;
  float impulse, expected;
};
// A plain test without a level: the force is worked out from the impulse and the spring's own
// fields, so a bare object will do.
class SpringForceTest : public ::testing::TestWithParam<SpringCase> {};

TEST_P(SpringForceTest, TheThrowIsTheImpulseTimesTheRateCapped) {
  GameCode::Spring spring;  // the defaults: rate 0.5, at most 1000
  EXPECT_FLOAT_EQ(spring.ForceFor(GetParam().impulse), GetParam().expected);
}

// 3000 x 0.5 is 1500, cut to 1000; 600 x 0.5 is 300, below the cap; 2000 x 0.5 lands on the cap
// itself.
INSTANTIATE_TEST_SUITE_P(Impulses, SpringForceTest,
                         ::testing::Values(SpringCase{"Impulse3000IsCappedAt1000", 3000, 1000},
                                           SpringCase{"Impulse600Gives300", 600, 300},
                                           SpringCase{"ExactlyTheCap", 2000, 1000}),
                         TestSupport::ByName());

TEST_F(PropTest, ASpringThrowsTheCarUp) {
  const float x = CarX() + 9;
  const float ground = GroundAt(x);
  GameCode::Spring* spring = PlaceWith<GameCode::Spring>("Prefabs/Props/Spring", x, ground);
  ASSERT_NE(spring, nullptr);
  TestSupport::LogCapture log;
  Accelerator(true);
  // The peak is tracked on every check, because the car may be back on the road by the time it has
  // passed the spring by 6.
  float highest = -1e9f;
  ASSERT_TRUE(RunUntil([&] {
    highest = std::max(highest, CarY());
    return CarX() > x + 6;
  }, 900));
  EXPECT_GT(spring->LastForce(), 0);
  EXPECT_LE(spring->LastForce(), spring->_maxForce);
  // Matched letter for letter, so the spelling here has to follow the spring's log line.
  EXPECT_TRUE(log.Contains("弹簧提供forece")) << "no spring log line";
  // Driving over flat road the car's body stays about 0.9 up; thrown, it flies well above.
  EXPECT_GT(highest, ground + 2.5f);
}

TEST_F(PropTest, AnUpdraftLiftsTheCarOnlyWhileItBlows) {
  const float x = CarX();
  GameCode::UpDraft* draft = PlaceWith<GameCode::UpDraft>("Prefabs/Props/UpDraft", x, GroundAt(x));
  ASSERT_NE(draft, nullptr);
  draft->_forceInterval = 3;
  draft->_forceDuration = 1.5f;
  // The timings are set before this first frame. At 60 frames a second the blow lasts about 90
  // frames: the 80 below stay inside it, and the wait after them sees it end.
  Frames(1);
  ASSERT_TRUE(draft->IsAction());
  const float rest = CarY();
  Frames(80);  // most of the blow
  EXPECT_GT(CarY(), rest + 0.5f) << "the car was not lifted";
  ASSERT_TRUE(RunUntil([&] { return !draft->IsAction(); }, 60));
  // The collider goes off with the blow, so the car is no longer in the draft's area and drops.
  EXPECT_FALSE(draft->GetComponent<Engine::Collider2D>()->enabled());
  // Off: the car comes back down and stays on the road.
  Frames(150);
  // 150 frames are 2.5 of the pause's 3 seconds, so the draft is still off here and due again
  // within the 60 frames allowed below.
  EXPECT_FALSE(draft->IsAction());
  EXPECT_NEAR(CarY(), rest, 0.25f);
  // And it blows again after its pause.
  ASSERT_TRUE(RunUntil([&] { return draft->IsAction(); }, 60));
  EXPECT_TRUE(draft->GetComponent<Engine::Collider2D>()->enabled());
}

TEST_F(PropTest, AnUpdraftWithoutAPauseNeverStops) {
  const float x = CarX() + 20;
  GameCode::UpDraft* draft = PlaceWith<GameCode::UpDraft>("Prefabs/Props/UpDraft", x, GroundAt(x));
  draft->_forceInterval = 0;
  // A blow of 0.1 seconds is about 6 frames, so each 30-frame step runs past several ends of a
  // blow, where a pause would show.
  draft->_forceDuration = 0.1f;
  for (int i = 0; i < 10; ++i) {
    Frames(30);
    ASSERT_TRUE(draft->IsAction()) << "after " << (i + 1) * 30 << " frames";
  }
  // Switched off from outside, it comes back on by itself.
  draft->SwitchOff();
  // With a zero interval there is no pause to wait out, so a single frame brings it back.
  Frames(1);
  EXPECT_TRUE(draft->IsAction());
}

}  // namespace
