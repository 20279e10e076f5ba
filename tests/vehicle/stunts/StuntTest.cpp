// Stunts as a player earns them on the test track: a wheelie charges the Jet, a flip off
// the big jump charges the Nitrogen, and the accelerator going down fires the charge.
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/StateMachine.h"
#include "tests/vehicle/TrackTest.h"
#include "vehicle/CarEnterStuntStateData.h"
#include "vehicle/CarStunt_JetState.h"
#include "vehicle/CarBeginEnterStuntStateRateData.h"
#include "vehicle/CarStunt_NitrogenState.h"
#include "vehicle/NitrogenEnterProgerssData.h"
#include "support/ParamNames.h"

namespace {

using GameCode::CarState;
using GameCode::EnhancedState;

// Every "PlayerCerEnterEnhanceState" with its values, copied while the event runs.
struct EnterListener {
  struct Fired {
    EnhancedState stunt;
    float duration, force;
  };
  std::vector<Fired> fired;
  void On(GameCore::IBaseEventData* data) {
    auto* e = dynamic_cast<GameCore::EventData<GameCode::CarEnterStuntStateData>*>(data);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->value0.enhancedStateData, nullptr);
    fired.push_back({e->value0.enhancedState, e->value0.enhancedStateData->EnhancedStateDuration,
                     e->value0.enhancedStateData->EnhancedStateForce});
  }
};

class StuntTest : public TestSupport::TrackTest {
 protected:
  void ListenForStunts() {
    GameCore::Game::EventSystem()->Register(GameCode::EventKey::PlayerCarData::PlayerCerEnterEnhanceState,
                                            GameCore::EventCallback::Bind(&enter, &EnterListener::On));
  }
  GameCode::CarStunt_JetState* Jet() { return dynamic_cast<GameCode::CarStunt_JetState*>(Stunt().Machine()->CurrentNode()); }
  GameCode::CarStunt_NitrogenState* Nitrogen() {
    return dynamic_cast<GameCode::CarStunt_NitrogenState*>(Stunt().Machine()->CurrentNode());
  }
  // Taps the accelerator: up for a frame (if held), then down.
  void Tap() {
    Accelerator(false);
    Frames(1);
    Accelerator(true);
    Frames(1);
  }
  EnterListener enter;
};

TEST_F(StuntTest, AWheelieHeldPastTheJetTimeChargesTheJetAndTheNextPressFiresIt) {
  // From the start hill over the first kicker, accelerator down.
  ASSERT_NO_FATAL_FAILURE(StartTrack(0, -1, 4.85f, 0));
  ListenForStunts();
  Accelerator(true);
  ASSERT_TRUE(RunUntil([&] { return Attitude().State() == CarState::Overturn; }, 300)) << "never left the kicker";
  // In the air the accelerator lifts the nose and the brake lowers it; switching
  // between them holds the nose up high without letting the driving force run down.
  bool accelerating = true;
  auto pedal = [&](bool accelerator) {
    if (accelerator == accelerating) return;
    accelerating = accelerator;
    Accelerator(accelerator);
    BrakePedal(!accelerator);
  };
  ASSERT_TRUE(RunUntil(
      [&] {
        if (Attitude().State() == CarState::SingleWheel_Back) return true;
        pedal(Pitch() < 72);
        return false;
      },
      150))
      << "the car did not come down on its back wheel";
  pedal(true);
  // On the back wheel the accelerator keeps the nose up: a wheelie, balanced by
  // letting go whenever the car rears up too far.
  bool held = true;
  int oneWheel = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (Attitude().State() == CarState::SingleWheel_Back) ++oneWheel;
        if (held != (Pitch() < 75)) {
          held = !held;
          Accelerator(held);
        }
        return Stunt().isBeginEnterEnhancedSate;
      },
      240))
      << "the wheelie never charged the Jet";
  ASSERT_NE(Jet(), nullptr);
  EXPECT_GT(Jet()->Timer(), Stunt().JetDurationTime());
  EXPECT_GE(oneWheel / 60.0f, Stunt().JetDurationTime());
  EXPECT_EQ(Jet()->JetRate(), 1.0f);
  EXPECT_EQ(Stunt().autoDisappear, Stunt().JetAutoDisappear());
  EXPECT_TRUE(enter.fired.empty()) << "a held pedal fires nothing";

  Tap();
  ASSERT_EQ(enter.fired.size(), 1u);
  EXPECT_EQ(enter.fired[0].stunt, EnhancedState::Jet);
  EXPECT_EQ(enter.fired[0].duration, Stunt().JetTime());
  EXPECT_FLOAT_EQ(enter.fired[0].force, Stunt().JetForce() * Info().CarWeight());
  EXPECT_FALSE(Stunt().isBeginEnterEnhancedSate);
  EXPECT_EQ(Attitude().State(), CarState::Enhanced);
  EXPECT_EQ(Attitude().EnhancedState(), EnhancedState::Jet);
  // The Enhanced state lasts the Jet's time whatever the car meets, then the
  // classification starts again.
  int enhanced = 1;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (Attitude().State() != CarState::Enhanced) return true;
        ++enhanced;
        return false;
      },
      200));
  EXPECT_NEAR(enhanced, Stunt().JetTime() * 60, 2);
  EXPECT_EQ(enter.fired.size(), 1u);
}

TEST_F(StuntTest, AFiredJetPushesTheCarForwardEveryFrameOfItsTime) {
  // Charged on one wheel in the air, then set down on the flat and fired there.
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  ListenForStunts();
  Body().SetVelocity({3, 0});
  SetAngle(25);
  Touch(false, true);
  ASSERT_TRUE(RunUntil([&] { return Stunt().isBeginEnterEnhancedSate; }, 120));
  for (Engine::Rigidbody2D* rb : Car()->gameObject()->GetComponentsInChildren<Engine::Rigidbody2D>()) {
    rb->SetSimulated(true);
    rb->SetVelocity({0, 0});
  }
  Car()->transform()->SetPosition({21, 0.7f, 0});
  Car()->transform()->SetEulerZ(0);
  Frames(20);
  ASSERT_EQ(Attitude().State(), CarState::Default);
  ASSERT_TRUE(Stunt().isBeginEnterEnhancedSate);
  const float before = Body().velocity().x;
  Accelerator(true);
  Frames(1);
  Accelerator(false);  // no drive: what moves the car now is the Jet
  ASSERT_EQ(enter.fired.size(), 1u);
  Frames(30);
  // The car (body and wheels) gains a push of the Jet's force each frame.
  float wheels = 0;
  for (Engine::Rigidbody2D* rb : Car()->gameObject()->GetComponentsInChildren<Engine::Rigidbody2D>())
    if (rb != &Body()) wheels += rb->mass();
  const float perFrame = enter.fired[0].force / (Body().mass() + wheels);
  const float gained = Body().velocity().x - before;
  EXPECT_GT(gained, 25 * perFrame);
  EXPECT_LT(gained, 32 * perFrame);
}

TEST_F(StuntTest, AFullFlipOffTheBigJumpCountsOneAndChargesTheRowOfOneOnLanding) {
  // On the plateau before the big jump's kicker.
  ASSERT_NO_FATAL_FAILURE(StartTrack(76, -1, 15.9f, 20));
  ListenForStunts();
  Accelerator(true);
  ASSERT_TRUE(RunUntil([&] { return Attitude().State() == CarState::Overturn; }, 400));
  // Keep turning nose-up through the top until the nose points down the landing hill.
  bool pastVertical = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        float a = Car()->BodyAngle();
        if (a > 150 && a < 250) pastVertical = true;
        return pastVertical && a > 315 && a < 350;
      },
      300))
      << "the car did not come round";
  Accelerator(false);
  EXPECT_EQ(Stunt().State(), "氮气状态");
  ASSERT_NE(Nitrogen(), nullptr);
  EXPECT_EQ(Nitrogen()->OverturnCount(), 1);
  EXPECT_GE(Nitrogen()->TotalRotation(), 270.0f);
  EXPECT_LT(Nitrogen()->TotalRotation(), 540.0f);
  // The count waits in the air and is charged when the wheels touch down.
  ASSERT_TRUE(RunUntil([&] { return Stunt().isBeginEnterEnhancedSate; }, 200)) << "no charge on landing";
  ASSERT_NE(Nitrogen(), nullptr);
  const GameCode::FlipReward& row = Stunt().NitrogenTimeConfig().at(0);
  ASSERT_EQ(row.FlipCount, 1);
  EXPECT_EQ(Nitrogen()->Record().OverturnCount, 1);
  EXPECT_EQ(Nitrogen()->Record().EnhancedStateDuration, row._nitrogenTime);
  EXPECT_EQ(Nitrogen()->Record().EnhancedStateForce, row._nitrogenRate);
  EXPECT_EQ(Nitrogen()->NitrogenAutoDisappear(), row._nitrogenAutoDisappear);
  EXPECT_EQ(Nitrogen()->OverturnCount(), 0);
  EXPECT_NE(Attitude().State(), CarState::Unusual);
  EXPECT_EQ(Harm().CurHp(), static_cast<float>(Info().HP())) << "a clean landing costs nothing";

  Frames(5);
  Accelerator(true);
  Frames(1);
  ASSERT_EQ(enter.fired.size(), 1u);
  EXPECT_EQ(enter.fired[0].stunt, EnhancedState::Nitrogen);
  EXPECT_EQ(Attitude().State(), CarState::Enhanced);
  EXPECT_EQ(Attitude().EnhancedState(), EnhancedState::Nitrogen);
  EXPECT_EQ(Car()->MoveIntensifyRate(), row._nitrogenRate);
  // The Nitrogen multiplies the driving: the cap and the motors' speed.
  Frames(60);
  EXPECT_NEAR(Car()->CurDrivingForce(), Info().MaxForwardDrivingForce() * row._nitrogenRate, 1e-3f);
  ASSERT_TRUE(RunUntil([&] { return Car()->MoveIntensifyRate() == 1.0f; }, static_cast<int>(row._nitrogenTime * 60) + 5));
}

// Flips counted with the car held in the air and turned exactly.
struct FlipCase {
  std::vector<float> steps;  // degrees turned in each frame of a held turn pedal
  int flips;                 // the count the landing charges; 0 charges nothing
};

class FlipCountTest : public StuntTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipCountTest, EveryTwoHundredSeventyDegreesIsOneFlip) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  float angle = 0;
  UpTurn(true);
  Frames(1);
  ASSERT_EQ(Attitude().State(), CarState::Overturn);
  Frames(1);
  ASSERT_NE(Nitrogen(), nullptr);
  for (float step : GetParam().steps) {
    angle += step;
    SetAngle(angle);
    UpTurn(true);
    Frames(1);
  }
  // Flying on without a turn pedal keeps the count; touching down charges it.
  UpTurn(false);
  Frames(3);
  ASSERT_EQ(Attitude().State(), CarState::FloatAir);
  ASSERT_NE(Nitrogen(), nullptr);
  EXPECT_EQ(Nitrogen()->OverturnCount(), GetParam().flips);
  Touch(true, true);
  Frames(1);
  if (GetParam().flips == 0) {
    EXPECT_EQ(Stunt().State(), "空状态");
    EXPECT_FALSE(Stunt().isBeginEnterEnhancedSate);
    return;
  }
  ASSERT_NE(Nitrogen(), nullptr);
  EXPECT_TRUE(Stunt().isBeginEnterEnhancedSate);
  EXPECT_EQ(Nitrogen()->Record().OverturnCount, GetParam().flips);
  const GameCode::FlipReward& row = Stunt().NitrogenTimeConfig().at(static_cast<size_t>(GetParam().flips - 1));
  ASSERT_EQ(row.FlipCount, GetParam().flips);
  EXPECT_EQ(Nitrogen()->Record().EnhancedStateDuration, row._nitrogenTime);
  EXPECT_EQ(Nitrogen()->Record().EnhancedStateForce, row._nitrogenRate);
}

INSTANTIATE_TEST_SUITE_P(Turns, FlipCountTest,
                         ::testing::Values(FlipCase{{90, 89}, 0},               // 179
                                           FlipCase{{90, 90, 89}, 0},           // 269
                                           FlipCase{{90, 90, 90}, 1},           // 270
                                           FlipCase{{90, 90, 90, 90, 90, 89}, 1},  // 539
                                           FlipCase{{90, 90, 90, 90, 90, 90}, 2},  // 540
                                           // turning one way and back counts too
                                           FlipCase{{90, 90, -90, -90}, 1}),
                         TestSupport::NamedBy([](const FlipCase& c) {
                           std::string turns = "turns";
                           for (size_t i = 0; i < c.steps.size(); ++i)
                             turns += fmt::format("{} {}", i ? " then" : "", c.steps[i]);
                           return fmt::format("{} make {} flips", turns, c.flips);
                         }));

TEST_F(StuntTest, ANitrogenChargedOnTheRoofIsDroppedTheNextFrame) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  UpTurn(true);
  Frames(2);
  for (float angle : {90.0f, 180.0f, 270.0f}) {
    SetAngle(angle);
    UpTurn(true);
    Frames(1);
  }
  UpTurn(false);
  Touch(false, false, false, true, false);  // lands on its roof
  Frames(1);
  ASSERT_EQ(Attitude().State(), CarState::Unusual);
  ASSERT_NE(Nitrogen(), nullptr);
  EXPECT_TRUE(Stunt().isBeginEnterEnhancedSate);
  Frames(1);
  EXPECT_EQ(Stunt().State(), "空状态");
  EXPECT_FALSE(Stunt().isBeginEnterEnhancedSate);
}

TEST_F(StuntTest, AChargeNotFiredInTimeExpiresWithoutAStunt) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  ListenForStunts();
  UpTurn(true);
  Frames(2);
  for (float angle : {90.0f, 180.0f, 270.0f}) {
    SetAngle(angle);
    UpTurn(true);
    Frames(1);
  }
  UpTurn(false);
  Touch(true, true);
  Frames(1);
  ASSERT_TRUE(Stunt().isBeginEnterEnhancedSate);
  const float wait = Nitrogen()->NitrogenAutoDisappear();
  ASSERT_GT(wait, 0);
  const int frames = static_cast<int>(std::ceil(wait * 60));
  Frames(frames - 2);
  EXPECT_NE(Nitrogen(), nullptr) << "still waiting to be fired";
  Frames(6);
  EXPECT_EQ(Stunt().State(), "空状态");
  // The accelerator now finds nothing to fire.
  Accelerator(true);
  Frames(2);
  EXPECT_TRUE(enter.fired.empty());
}

TEST_F(StuntTest, OneWheelShortOfTheJetTimeChargesNothingAndTheGaugeFollowsTheTimer) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  Body().SetVelocity({3, 0});
  SetAngle(25);
  Touch(false, true);
  Frames(1);
  ASSERT_EQ(Attitude().State(), CarState::SingleWheel_Back);
  Frames(1);
  ASSERT_NE(Jet(), nullptr);
  const int short_ = static_cast<int>(Stunt().JetDurationTime() * 60) / 2;
  Frames(short_);
  EXPECT_NEAR(Jet()->JetRate(), Jet()->Timer() / Stunt().JetDurationTime(), 1e-6f);
  EXPECT_FALSE(Stunt().isBeginEnterEnhancedSate);
  Touch(true, true);
  Frames(2);
  EXPECT_EQ(Attitude().State(), CarState::Default);
  EXPECT_EQ(Stunt().State(), "空状态");
  EXPECT_FALSE(Stunt().isBeginEnterEnhancedSate);
}

TEST_F(StuntTest, AChargedJetDrainsItsGaugeAndExpires) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  Body().SetVelocity({3, 0});
  SetAngle(25);
  Touch(false, true);
  ASSERT_TRUE(RunUntil([&] { return Stunt().isBeginEnterEnhancedSate; }, 120));
  Touch(true, true);
  Frames(1);
  ASSERT_NE(Jet(), nullptr);
  const float first = Jet()->JetRate();
  Frames(20);
  ASSERT_NE(Jet(), nullptr);
  EXPECT_LT(Jet()->JetRate(), first);
  ASSERT_TRUE(RunUntil([&] { return Stunt().State() == "空状态"; }, static_cast<int>(Stunt().JetAutoDisappear() * 60) + 5));
  EXPECT_FALSE(Stunt().isBeginEnterEnhancedSate);
}

}  // namespace

namespace {

using StuntTableTest = TestSupport::EngineTest;

TEST_F(StuntTableTest, ARepeatedFlipCountFailsWhenTheCarIsMade) {
  UseScratchAssets();
  WriteFile("Prefabs/Car.json", R"({"name": "Car", "components": [{"type": "GameCode.PlayerCarStuntController",
    "_nitrogenTimeConfig": [{"FlipCount": 1, "_nitrogenTime": 2, "_nitrogenRate": 1.5, "_nitrogenAutoDisappear": 2},
                            {"FlipCount": 2, "_nitrogenTime": 3, "_nitrogenRate": 2, "_nitrogenAutoDisappear": 2},
                            {"FlipCount": 1, "_nitrogenTime": 9, "_nitrogenRate": 9, "_nitrogenAutoDisappear": 9}]}]})");
  WriteFile("Prefabs/Good.json", R"({"name": "Good", "components": [{"type": "GameCode.PlayerCarStuntController",
    "_nitrogenTimeConfig": [{"FlipCount": 2, "_nitrogenTime": 3, "_nitrogenRate": 2, "_nitrogenAutoDisappear": 2.5},
                            {"FlipCount": 1, "_nitrogenTime": 2, "_nitrogenRate": 1.5, "_nitrogenAutoDisappear": 2}]}]})");
  TestSupport::LogCapture log;
  Engine::GameObject* bad = Engine::Resources::Load<Engine::GameObject>("Prefabs/Car");
  ASSERT_NE(bad, nullptr);
  Engine::Instantiate(*bad);
  EXPECT_TRUE(log.Contains("翻转次数1重复"));
  Engine::GameObject* good = Engine::Instantiate(*Engine::Resources::Load<Engine::GameObject>("Prefabs/Good"));
  auto* stunt = good->GetComponent<GameCode::PlayerCarStuntController>();
  ASSERT_NE(stunt, nullptr);
  EXPECT_EQ(stunt->NitrogenRateDict().at(1), 1.5f);
  EXPECT_EQ(stunt->NitrogenTimeDict().at(2), 3.0f);
  EXPECT_EQ(stunt->NitrogenAutoDisappearDict().at(2), 2.5f);
  // The Jet settings a template leaves out keep their defaults.
  EXPECT_EQ(stunt->JetTime(), 2.0f);
  EXPECT_EQ(stunt->JetDurationTime(), 1.0f);
  EXPECT_EQ(stunt->JetForce(), 3.0f);
  EXPECT_EQ(stunt->JetAutoDisappear(), 1.0f);
}

// More flips than the reward table has rows: the charge takes the values of no row, which
// on a fresh car are zero, so it lapses at once. No gauge reads a division by that zero,
// and no stunt with a zero multiplier stalls the car.
TEST_F(StuntTest, AFlipCountWithoutARewardRowChargesNothingThatFires) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  ListenForStunts();
  std::vector<float> gauge;
  struct GaugeListener {
    std::vector<float>* values;
    void On(GameCore::IBaseEventData* data) {
      auto* e = dynamic_cast<GameCore::EventData<GameCode::CarBeginEnterStuntStateRateData>*>(data);
      if (!e || e->value0.enhancedState != EnhancedState::Nitrogen) return;
      if (auto* p = dynamic_cast<GameCode::NitrogenEnterProgerssData*>(e->value0.enhancedStateData))
        values->push_back(p->NitrogenRate);
    }
  } listener{&gauge};
  GameCore::Game::EventSystem()->Register(GameCode::EventKey::PlayerCarData::PlayerCerBeginEnterEnhanceStateRate,
                                          GameCore::EventCallback::Bind(&listener, &GaugeListener::On));
  int most = 0;
  for (const GameCode::FlipReward& row : Stunt().NitrogenTimeConfig()) most = std::max(most, row.FlipCount);
  const int flips = most + 1;
  UpTurn(true);
  Frames(2);
  ASSERT_NE(Nitrogen(), nullptr);
  for (int quarter = 1; quarter <= flips * 3; ++quarter) {
    SetAngle(90.0f * static_cast<float>(quarter));
    UpTurn(true);
    Frames(1);
  }
  UpTurn(false);
  Frames(1);
  ASSERT_NE(Nitrogen(), nullptr);
  ASSERT_EQ(Nitrogen()->OverturnCount(), flips);
  Touch(true, true);
  Frames(1);
  ASSERT_NE(Nitrogen(), nullptr);
  EXPECT_EQ(Nitrogen()->Record().OverturnCount, flips);
  EXPECT_EQ(Nitrogen()->Record().EnhancedStateDuration, 0.0f);
  EXPECT_EQ(Nitrogen()->Record().EnhancedStateForce, 0.0f);
  Frames(2);
  EXPECT_EQ(Stunt().State(), "空状态") << "a charge with no waiting time lapses at once";
  Accelerator(true);
  Frames(3);
  EXPECT_TRUE(enter.fired.empty());
  EXPECT_EQ(Car()->MoveIntensifyRate(), 1.0f);
  ASSERT_FALSE(gauge.empty());
  for (float v : gauge) EXPECT_TRUE(std::isfinite(v)) << "the gauge read " << v;
  GameCore::Game::EventSystem()->UnRegister(GameCode::EventKey::PlayerCarData::PlayerCerBeginEnterEnhanceStateRate,
                                            GameCore::EventCallback::Bind(&listener, &GaugeListener::On));
}

}  // namespace
