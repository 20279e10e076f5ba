// A car destroyed in the middle of a stunt (the level left, the car replaced) must not
// leave its stunt listening to the accelerator: the next press would reach a state that
// no longer exists.
#include <string>

#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/StateMachine.h"
#include "tests/vehicle/TrackTest.h"
#include "vehicle/CarStunt_JetState.h"
#include "vehicle/CarStunt_NitrogenState.h"

namespace {

using GameCode::EventKey::UI::MotorTorque_OnClick_Down;

enum class Charging { Jet, Nitrogen };

class StuntTeardownTest : public TestSupport::TrackTest, public ::testing::WithParamInterface<Charging> {
 protected:
  // Brings the held car into the stunt's charging state.
  void Enter(Charging stunt) {
    if (stunt == Charging::Jet) {
      Body().SetVelocity({3, 0});
      SetAngle(25);
      Touch(false, true);  // a wheelie
      Frames(3);
    } else {
      UpTurn(true);  // turning over in the air
      Frames(2);
    }
  }
  bool InStunt(Charging stunt) {
    GameCore::IStateNode* node = Stunt().Machine()->CurrentNode();
    return stunt == Charging::Jet ? dynamic_cast<GameCode::CarStunt_JetState*>(node) != nullptr
                               : dynamic_cast<GameCode::CarStunt_NitrogenState*>(node) != nullptr;
  }
};

TEST_P(StuntTeardownTest, DestroyingTheCarMidStuntLeavesNoAcceleratorListenerAndThePressIsHarmless) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  GameCore::EventSystem* bus = GameCore::Game::EventSystem();
  const size_t before = bus->ListenerCount(MotorTorque_OnClick_Down);
  Enter(GetParam());
  ASSERT_TRUE(InStunt(GetParam())) << "the car never reached the stunt state";
  ASSERT_EQ(bus->ListenerCount(MotorTorque_OnClick_Down), before + 1);

  Engine::Destroy(Car()->gameObject());
  Frames(2);
  ASSERT_EQ(Car(), nullptr);
  EXPECT_EQ(bus->ListenerCount(MotorTorque_OnClick_Down), before);
  // The press a player makes next.
  bus->InvokeEvent(MotorTorque_OnClick_Down);
  Accelerator(true);
  Frames(3);
}

INSTANTIATE_TEST_SUITE_P(Stunts, StuntTeardownTest, ::testing::Values(Charging::Jet, Charging::Nitrogen),
                         [](const ::testing::TestParamInfo<Charging>& info) {
                           return std::string(info.param == Charging::Jet ? "Jet" : "Nitrogen");
                         });

}  // namespace
