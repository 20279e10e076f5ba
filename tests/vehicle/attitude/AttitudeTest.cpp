// How the car is classified from its contacts, tilt and speed, with the car held still
// in the air so that the test sets each input itself.
#include "tests/vehicle/TrackTest.h"
#include "vehicle/CarEnterStuntStateData.h"
#include "vehicle/JetEnhancedStateData.h"
#include "support/ParamNames.h"

namespace {

using GameCode::CarState;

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

TEST_F(AttitudeTest, AStuntHoldsEnhancedForItsDurationWhateverTheContacts) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  GameCode::JetEnhancedStateData record;
  record.EnhancedStateDuration = 2;
  GameCore::EventData<GameCode::CarEnterStuntStateData> payload;
  payload.value0.enhancedState = GameCode::EnhancedState::Jet;
  payload.value0.enhancedStateData = &record;
  GameCore::Game::EventSystem()->InvokeEvent("PlayerCerEnterEnhanceState", &payload);
  EXPECT_EQ(Attitude().State(), CarState::Enhanced);
  EXPECT_EQ(Attitude().EnhancedState(), GameCode::EnhancedState::Jet);
  int frames = 0;
  const bool touches[][5] = {{true, true, false, false, false}, {false, false, false, true, false}, {false, false, false, false, false}};
  while (Attitude().State() == CarState::Enhanced && frames < 300) {
    const bool* t = touches[(frames / 20) % 3];
    Touch(t[0], t[1], t[2], t[3], t[4]);
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 120, 1);
  EXPECT_EQ(Attitude().State(), CarState::Default);
  EXPECT_EQ(Attitude().EnhancedState(), GameCode::EnhancedState::Jet) << "kept after the stunt";
}

}  // namespace
