// How the car is classified from its contacts, tilt and speed, with the car held still
// in the air so that the test sets each input itself, and how its wheels hold the ground.
#include <algorithm>
#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "support/ParamNames.h"
#include "tests/vehicle/TrackTest.h"
#include "vehicle/CarEnterStuntStateData.h"
#include "vehicle/ContactCounter.h"
#include "vehicle/JetEnhancedStateData.h"

namespace {

using GameCode::CarState;

// One set of inputs for the classifier: five contact flags, tilt and speed, with the state they
// must lead to.
struct ClassifyCase {
  const char* what;
  bool front, back, head, top, tail;
  float angle;  // the engine's z angle: 350 is 10 degrees nose-down
  float speed;
  CarState expected;  // reached from Default
};

class ClassifyTest : public TestSupport::TrackTest, public ::testing::WithParamInterface<ClassifyCase> {};

TEST_P(ClassifyTest, FromDefault) {
  const ClassifyCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  // Every row starts from both wheels down and level, because the outcome depends on the state the
  // car is in: a one-wheel state, for instance, is not left the way Default is.
  Touch(true, true);
  SetAngle(0);
  Frames(1);
  ASSERT_EQ(Attitude().State(), CarState::Default);
  SetAngle(c.angle);
  Body().SetVelocity({c.speed, 0});
  Touch(c.front, c.back, c.head, c.top, c.tail);
  Frames(1);
  EXPECT_EQ(Attitude().State(), c.expected) << c.what;
}

// The rows sit on either side of the limits. On the back wheel, 10 degrees nose-up stays Default
// and 16 does not, while 355, just 5 degrees nose-down, does change state. On the front wheel, 350
// changes state at speed 2 but not at 0. A touching roof matters only with no wheel down.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassifyTest,
    ::testing::Values(
        ClassifyCase{"roof touching, both wheels down", true, true, false, true, false, 0, 2, CarState::Default},
        ClassifyCase{"roof touching, no wheel down", false, false, false, true, false, 180, 2, CarState::Unusual},
        ClassifyCase{"nose touching, no wheel down", false, false, true, false, false, 300, 0, CarState::Unusual},
        ClassifyCase{"nothing touching", false, false, false, false, false, 0, 2, CarState::FloatAir},
        ClassifyCase{"front wheel, 10 degrees nose-down", true, false, false, false, false, 350, 2,
                     CarState::SingleWheel_Front},
        ClassifyCase{"back wheel, 10 degrees nose-up", false, true, false, false, false, 10, 2, CarState::Default},
        ClassifyCase{"back wheel, 16 degrees nose-up", false, true, false, false, false, 16, 2,
                     CarState::SingleWheel_Back},
        ClassifyCase{"back wheel, nose-down counts too", false, true, false, false, false, 355, 2,
                     CarState::SingleWheel_Back},
        ClassifyCase{"front wheel, standing still", true, false, false, false, false, 350, 0, CarState::Default}),
    TestSupport::NamedBy([](const ClassifyCase& c) { return c.what; }));

class AttitudeTest : public TestSupport::TrackTest {};

TEST_F(AttitudeTest, EveryChangeWritesOneLogLine) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  // Capture starts once the held car is already in FloatAir, so that earlier change is not
  // counted. Each of the three states is then entered once and kept for 3 frames, which would give
  // 3 lines if every frame logged.
  TestSupport::LogCapture log;
  Touch(true, true);
  Frames(3);
  Touch(false, false, false, true);
  Frames(3);
  Touch(false, false);
  Frames(3);
  EXPECT_EQ(log.Count("State_Default"), 1);
  EXPECT_EQ(log.Count("State_Unusual"), 1);
  EXPECT_EQ(log.Count("State_FloatAir"), 1);
}

// The accelerator turns the car forward and the brake turns it back; both lead to the same
// Overturn state, and only the controller's flags tell the directions apart.
TEST_F(AttitudeTest, ATurnPedalInTheAirIsOverturnAndLettingGoFloatsAgain) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  ASSERT_EQ(Attitude().State(), CarState::FloatAir);
  Accelerator(true);
  Frames(1);
  EXPECT_TRUE(Car()->IsForwardOverturn());
  EXPECT_EQ(Attitude().State(), CarState::Overturn);
  Frames(5);
  EXPECT_EQ(Attitude().State(), CarState::Overturn) << "a held pedal keeps it there every frame";
  Accelerator(false);
  Frames(1);
  EXPECT_EQ(Attitude().State(), CarState::FloatAir);
  BrakePedal(true);
  Frames(1);
  EXPECT_TRUE(Car()->IsBackOverturn());
  EXPECT_EQ(Attitude().State(), CarState::Overturn);
}

TEST_F(AttitudeTest, OneWheelStatesGoOnlyBackToBothWheelsFlyingOrTheBody) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  // The one-wheel state is reached from Default, so both wheels go down first; the angle and speed
  // that follow match the front-wheel row of the classification cases.
  Touch(true, true);
  Frames(1);
  SetAngle(350);
  Body().SetVelocity({2, 0});
  Touch(true, false);
  Frames(1);
  ASSERT_EQ(Attitude().State(), CarState::SingleWheel_Front);
  // The front lifts as the back lands: still on "the front wheel" until both are down.
  Touch(false, true);
  Frames(2);
  EXPECT_EQ(Attitude().State(), CarState::SingleWheel_Front);
  Touch(false, true, false, false, true);
  Frames(1);
  EXPECT_EQ(Attitude().State(), CarState::SingleWheel_Front) << "a wheel is down, so the tail touching is no crash state";
  Touch(false, false, false, false, true);
  Frames(1);
  EXPECT_EQ(Attitude().State(), CarState::Unusual);
  Touch(true, true);
  Frames(1);
  EXPECT_EQ(Attitude().State(), CarState::Default);
}

// The stunt is started by the event alone, and its length comes from the record in the payload.
// The contacts then change while it runs, and none of them may end it early.
TEST_F(AttitudeTest, AStuntHoldsEnhancedForItsDurationWhateverTheContacts) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  // The payload carries just a pointer to this record, which stays alive on the stack until the
  // test ends, well past the stunt.
  GameCode::JetEnhancedStateData record;
  record.EnhancedStateDuration = 2;
  GameCore::EventData<GameCode::CarEnterStuntStateData> payload;
  payload.value0.enhancedState = GameCode::EnhancedState::Jet;
  payload.value0.enhancedStateData = &record;
  GameCore::Game::EventSystem()->InvokeEvent("PlayerCerEnterEnhanceState", &payload);
  // No frame has run since the event, so the state must change inside InvokeEvent.
  EXPECT_EQ(Attitude().State(), CarState::Enhanced);
  EXPECT_EQ(Attitude().EnhancedState(), GameCode::EnhancedState::Jet);
  int frames = 0;
  // Both wheels, roof only, then nothing, each for 20 frames in turn: frame 45 gives 45 / 20 = 2,
  // the row without contacts.
  const bool touches[][5] = {{true, true, false, false, false}, {false, false, false, true, false}, {false, false, false, false, false}};
  // The limit of 300 frames ends the loop even if the state never leaves Enhanced; the count check
  // below then fails.
  while (Attitude().State() == CarState::Enhanced && frames < 300) {
    const bool* t = touches[(frames / 20) % 3];
    Touch(t[0], t[1], t[2], t[3], t[4]);
    Frames(1);
    ++frames;
  }
  // 2 s at 60 frames a second, with one frame of slack for where the countdown starts and stops.
  EXPECT_NEAR(frames, 120, 1);
  // The stunt hands over to Default whatever the contacts: if it ends after 120 frames, the last
  // row set was the one without contacts (119 / 20 = 5, 5 % 3 = 2), which otherwise means
  // FloatAir.
  EXPECT_EQ(Attitude().State(), CarState::Default);
  EXPECT_EQ(Attitude().EnhancedState(), GameCode::EnhancedState::Jet) << "kept after the stunt";
}

// A wheel may stand on two grounds at once (pieces meeting at a seam, the ground and a
// ramp); when one of them goes, the other still holds it, so the car stays on its wheels.
TEST_F(AttitudeTest, AWheelStandingOnTwoGroundsStaysDownWhenOneGoes) {
  // On the flat stretch after the first hop.
  ASSERT_NO_FATAL_FAILURE(StartTrack(21, -1, 0.8f, 90));
  ASSERT_EQ(Attitude().State(), CarState::Default);
  // Finds the lowest point of the wheels and the span between their centres; the infinities let
  // the first wheel replace each start value.
  float bottom = INFINITY, left = INFINITY, right = -INFINITY;
  for (Engine::CircleCollider2D* wheel : Car()->gameObject()->GetComponentsInChildren<Engine::CircleCollider2D>()) {
    const Engine::Vector3 at = wheel->transform()->position();
    bottom = std::min(bottom, at.y - wheel->radius());
    left = std::min(left, at.x);
    right = std::max(right, at.x);
  }
  ASSERT_LT(left, right) << "two wheels";
  // A second ground whose top meets the wheels where they stand (within the contact margin).
  Engine::GameObject* slab = Engine::GameObject::Create("Slab");
  // Marked as ground by both layer and tag, so that the wheels' contacts with it count like those
  // with the track.
  slab->SetLayer(Engine::LayerMask::NameToLayer("Ground"));
  slab->SetTag("Ground");
  // The slab is 0.2 high, so its top lies 0.1 above its centre, at bottom - 0.005: just under the
  // wheels, without pushing the car up.
  slab->transform()->SetPosition({(left + right) / 2, bottom - 0.105f, 0});
  // Reaches 1 unit beyond each wheel centre, so both wheels stay over it.
  slab->AddComponent<Engine::BoxCollider2D>()->SetSize({right - left + 2, 0.2f});
  Frames(5);
  ASSERT_EQ(Attitude().State(), CarState::Default);
  int onBoth = 0;
  for (GameCode::ContactCounter* counter : Car()->gameObject()->GetComponentsInChildren<GameCode::ContactCounter>())
    if (counter->count() == 2) ++onBoth;
  // Without a wheel on two grounds, removing the slab would prove nothing and the rest would pass
  // for the wrong reason.
  ASSERT_GE(onBoth, 1) << "no wheel stands on both grounds";
  Engine::Destroy(slab);
  // Checked after each frame, because a flag lost for a single frame and then regained would not
  // show in a check at the end.
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    ASSERT_TRUE(Attitude().FrontWheelIsGround() && Attitude().BackWheelIsGround()) << "frame " << frame;
    ASSERT_EQ(Attitude().State(), CarState::Default) << "frame " << frame;
  }
}

}  // namespace
