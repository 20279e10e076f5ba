// The pedals on the test track: the driving force ramps, coasts and carries over as a
// player feels it, and it turns the wheels.
#include <cmath>

#include "engine/physics/WheelJoint2D.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "support/ParamNames.h"
#include "tests/vehicle/TrackTest.h"

namespace {

using DrivingTest = TestSupport::TrackTest;
using GameCode::CarState;

constexpr float kFlatX = 21;  // the flat stretch after the first hop

TEST_F(DrivingTest, HoldingTheAcceleratorRampsTheForceToItsCapAndDrivesRight) {
  StartTrack(kFlatX, -1, 0.8f);
  const float per = Info().PerFrameForwardDrivingForce();
  const float cap = Info().MaxForwardDrivingForce();
  ASSERT_GT(per, 0);
  ASSERT_EQ(Car()->CurDrivingForce(), 0);
  const float startX = X();
  Accelerator(true);
  const int rampFrames = static_cast<int>(std::ceil(cap / per));
  for (int frame = 1; frame <= rampFrames + 20; ++frame) {
    Frames(1);
    const float expected = std::min(per * static_cast<float>(frame), cap);
    ASSERT_NEAR(Car()->CurDrivingForce(), expected, 1e-4f) << "frame " << frame;
  }
  EXPECT_EQ(Car()->CurDrivingForce(), cap);  // exactly the cap, never past it
  EXPECT_TRUE(Car()->IsClickMotorTorque());
  // Both motors turn forward at the engine's top speed with the force as their torque.
  EXPECT_EQ(Car()->FrontWheel()->motor().motorSpeed, Info().MaxForwardMotorSpeed());
  EXPECT_EQ(Car()->BackWheel()->motor().motorSpeed, Info().MaxForwardMotorSpeed());
  EXPECT_EQ(Car()->FrontWheel()->motor().maxMotorTorque, cap);
  EXPECT_GT(X() - startX, 1.0f);
  EXPECT_GT(Body().velocity().x, 2.0f);
  EXPECT_EQ(Attitude().State(), CarState::Default);
}

TEST_F(DrivingTest, ReleasingCoastsTheForceDownToExactlyZero) {
  StartTrack(kFlatX, -1, 0.8f);
  Accelerator(true);
  Frames(60);
  ASSERT_EQ(Car()->CurDrivingForce(), Info().MaxForwardDrivingForce());
  Accelerator(false);
  const float step = Info().PerFrameForwardBrakingForce();  // negative
  ASSERT_LT(step, 0);
  float last = Car()->CurDrivingForce();
  int frames = 0;
  while (Car()->CurDrivingForce() > 0 && frames < 200) {
    Frames(1);
    ++frames;
    const float now = Car()->CurDrivingForce();
    if (now > 0) {
      ASSERT_NEAR(now, last + step, 1e-4f) << "frame " << frames;
    }
    last = now;
  }
  EXPECT_EQ(Car()->CurDrivingForce(), 0.0f);
  EXPECT_EQ(frames, static_cast<int>(std::ceil(Info().MaxForwardDrivingForce() / -step - 1e-4f)));
  Frames(10);
  EXPECT_EQ(Car()->CurDrivingForce(), 0.0f);  // never below zero
  EXPECT_FALSE(Car()->IsClickMotorTorque());
}

TEST_F(DrivingTest, TheBrakeKeepsAForceAboveItsCapAndTurnsTheWheelsBackward) {
  StartTrack(kFlatX, -1, 0.8f);
  ASSERT_GT(Info().MaxForwardDrivingForce(), Info().MaxBackDrivingForce());
  Accelerator(true);
  Frames(60);
  const float built = Car()->CurDrivingForce();
  Accelerator(false);
  BrakePedal(true);
  Frames(1);
  // The accelerator's force carries over; only the motors' direction changes.
  EXPECT_EQ(Car()->CurDrivingForce(), built);
  EXPECT_TRUE(Car()->IsClickBackMotorTorque());
  EXPECT_FALSE(Car()->IsClickMotorTorque());
  EXPECT_EQ(Car()->FrontWheel()->motor().motorSpeed, Info().MaxBackMotorSpeed());
  EXPECT_LT(Info().MaxBackMotorSpeed(), 0);
  const float forward = Body().velocity().x;
  ASSERT_GT(forward, 2.0f);
  Frames(90);
  EXPECT_EQ(Car()->CurDrivingForce(), built);
  EXPECT_LT(Body().velocity().x, 0.0f) << "the brake stops the car and backs it up";
  BrakePedal(false);
  Frames(1);
  EXPECT_NEAR(Car()->CurDrivingForce(), built + Info().PerFrameBackBrakingForce(), 1e-4f);
}

TEST_F(DrivingTest, TheBrakeFromRestRampsToItsOwnCap) {
  StartTrack(kFlatX, -1, 0.8f);
  BrakePedal(true);
  Frames(1);
  EXPECT_NEAR(Car()->CurDrivingForce(), Info().PerFrameBackDrivingForce(), 1e-4f);
  Frames(120);
  EXPECT_EQ(Car()->CurDrivingForce(), Info().MaxBackDrivingForce());
  EXPECT_LT(Body().velocity().x, -1.0f);
}

TEST_F(DrivingTest, EachPhysicsStepReportsTheForceItApplies) {
  StartTrack(kFlatX, -1, 0.8f);
  struct Listener {
    int raises = 0;
    float cap = 0, torque = 0, speed = 0;
    void On(GameCore::IBaseEventData* data) {
      auto* e = dynamic_cast<GameCore::EventData<float, float, float>*>(data);
      ++raises;
      cap = e->value0;
      torque = e->value1;
      speed = e->value2;
    }
  } listener;
  auto callback = GameCore::EventCallback::Bind(&listener, &Listener::On);
  GameCore::Game::EventSystem()->Register(GameCode::EventKey::PlayerCarData::Get_PlayerCarSpeed, callback);
  Accelerator(true);
  Frames(20);
  EXPECT_EQ(listener.raises, 20);  // one step a frame at 60 frames a second
  EXPECT_EQ(listener.cap, Info().MaxForwardDrivingForce());
  // A frame's physics step runs before its pedals: the step applies the force of the
  // frame before and reports the torque the motors held until then, one more behind.
  const float per = Info().PerFrameForwardDrivingForce();
  EXPECT_NEAR(listener.torque, Car()->CurDrivingForce() - 2 * per, 1e-4f);
  EXPECT_NEAR(Car()->FrontWheel()->motor().maxMotorTorque, Car()->CurDrivingForce() - per, 1e-4f);
  EXPECT_NEAR(listener.speed, Car()->Speed(), 0.5f);
  Accelerator(false);
  BrakePedal(true);
  Frames(2);
  EXPECT_EQ(listener.cap, Info().MaxBackDrivingForce());
  GameCore::Game::EventSystem()->UnRegister(GameCode::EventKey::PlayerCarData::Get_PlayerCarSpeed, callback);
}

TEST_F(DrivingTest, HittingTheWallCutsTheForceByAFifth) {
  StartTrack(150, -1, -4.2f);
  Accelerator(true);
  float before = 0;
  bool hit = RunUntil(
      [&] {
        if (Attitude().HeadIsCollider()) return true;
        before = Car()->CurDrivingForce();
        return false;
      },
      400);
  ASSERT_TRUE(hit);
  // The contact arrives in the physics step, before this frame's ramp adds its step.
  EXPECT_NEAR(Car()->CurDrivingForce(), before * 0.8f + Info().PerFrameForwardDrivingForce(), 1e-4f);
}

TEST_F(DrivingTest, EveryCarOfTheTablesDrivesOffWithItsOwnStats) {
  for (int id = 0; id < 4; ++id) {
    SCOPED_TRACE("car " + std::to_string(id));
    StartTrack(kFlatX, id, 0.8f);
    EXPECT_EQ(Info().CarID, id);
    EXPECT_EQ(Car()->gameObject()->name(), "PlayerCar_0" + std::to_string(id));
    EXPECT_EQ(Body().mass(), Info().CarWeight());
    EXPECT_EQ(Harm().CurHp(), static_cast<float>(Info().HP()));
    Accelerator(true);
    Frames(120);
    EXPECT_GT(Body().velocity().x, 5.0f);
    EXPECT_EQ(Attitude().State(), CarState::Default);
    Accelerator(false);
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
  }
}

// On one wheel a pedal also turns the body: the accelerator lifts the nose only off the
// front wheel, the brake drops it only off the back wheel.
struct WheelTurnCase {
  const char* name;
  bool frontDown;
  bool accelerator;  // else the brake
  CarState state;
  int turn;  // +1 nose up a step a frame, -1 nose down, 0 no turn
};

class WheelTurnTest : public DrivingTest, public ::testing::WithParamInterface<WheelTurnCase> {};

TEST_P(WheelTurnTest, APedalTurnsTheBodyOnlyOnTheRightWheel) {
  const WheelTurnCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  // The body simulated again, so the turn moves it, but weightless and with its wheels
  // still held, so no motor pushes back on it.
  Body().SetGravityScale(0);
  Body().SetSimulated(true);
  // 20 degrees nose-up on the back wheel, 20 nose-down on the front: both pass the tilt test.
  const float start = c.frontDown ? 340.0f : 20.0f;
  SetAngle(start);
  Body().SetVelocity({2, 0});
  Touch(c.frontDown, !c.frontDown);
  Frames(1);
  ASSERT_EQ(Attitude().State(), c.state);
  c.accelerator ? Accelerator(true) : BrakePedal(true);
  Frames(1);  // the key takes effect from here on
  const float before = Car()->BodyAngle();
  Frames(3);
  EXPECT_EQ(Attitude().State(), c.state);
  float turned = Car()->BodyAngle() - before;
  if (turned > 180) turned -= 360;
  if (turned < -180) turned += 360;
  // A step a frame; the body follows its turn within the step, so allow a tenth of one.
  const float step = Info().PerFrameTurnAngle_SingleWheel();
  ASSERT_GT(step, 0);
  EXPECT_NEAR(turned, 3 * c.turn * step, 0.1f * step);
  c.accelerator ? Accelerator(false) : BrakePedal(false);
}

INSTANTIATE_TEST_SUITE_P(
    Pedals, WheelTurnTest,
    ::testing::Values(WheelTurnCase{"accelerator on the front wheel lifts the nose", true, true,
                                    CarState::SingleWheel_Front, 1},
                      WheelTurnCase{"accelerator on the back wheel does not turn", false, true,
                                    CarState::SingleWheel_Back, 0},
                      WheelTurnCase{"brake on the back wheel drops the nose", false, false, CarState::SingleWheel_Back,
                                    -1},
                      WheelTurnCase{"brake on the front wheel does not turn", true, false,
                                    CarState::SingleWheel_Front, 0}),
    TestSupport::ByName());

}  // namespace
