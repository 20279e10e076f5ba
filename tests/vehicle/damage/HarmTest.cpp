// What crashes and drains cost: the wall on the test track, hit by every car, and the
// rules around it (immunity, the boost, the tutorial's reduction, the end of HP).
#include <charconv>
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "game/GameManager.h"
#include "tests/vehicle/TrackTest.h"
#include "vehicle/CarEnterStuntStateData.h"
#include "vehicle/JetEnhancedStateData.h"
#include "support/ParamNames.h"

namespace {

using GameCode::CarState;
using GameCode::E_GameFailType;
using GameCode::E_GameState;

// Every "Player_Hp_Deduction", copied while it runs.
struct HpListener {
  struct Raise {
    float full, current, lost;
  };
  std::vector<Raise> raises;
  void On(GameCore::IBaseEventData* data) {
    auto* e = dynamic_cast<GameCore::EventData<float, float, float>*>(data);
    raises.push_back({e->value0, e->value1, e->value2});
  }
};

class HarmTest : public TestSupport::TrackTest {
 protected:
  void Listen() {
    GameCore::Game::EventSystem()->Register(GameCode::EventKey::PlayerCarData::PlayerHpDeduction,
                                            GameCore::EventCallback::Bind(&hp, &HpListener::On));
  }
  // Drives from the flat before the wall into it; returns the car's velocity in the frame
  // before its nose touched.
  Engine::Vector2 DriveIntoTheWall() {
    Engine::Vector2 before;
    Accelerator(true);
    const bool hit = RunUntil(
        [&] {
          if (Harm().CurHp() < static_cast<float>(Info().HP())) return true;
          before = Body().velocity();
          return false;
        },
        600);
    EXPECT_TRUE(hit) << "never reached the wall";
    return before;
  }
  // The held car moving at `v` into a contact with a static other party, as the zone
  // relays would hand it over after the physics step.
  Engine::Collision2D StaticContact(Engine::Vector2 v) {
    Body().SetVelocity(v);
    Frames(1);
    Engine::Collision2D c;
    c.relativeVelocity = -v;
    return c;
  }
  void FireAJet() {
    record.EnhancedStateDuration = 2;
    payload.value0.enhancedState = GameCode::EnhancedState::Jet;
    payload.value0.enhancedStateData = &record;
    GameCore::Game::EventSystem()->InvokeEvent("PlayerCerEnterEnhanceState", &payload);
  }
  static float Logged(const TestSupport::LogCapture& log, const std::string& prefix) {
    for (const auto& line : log.lines)
      if (line.rfind(prefix, 0) == 0) {
        float v = -1;
        std::from_chars(line.data() + prefix.size(), line.data() + line.size(), v);
        return v;
      }
    return -1;
  }
  HpListener hp;
  GameCode::JetEnhancedStateData record;
  GameCore::EventData<GameCode::CarEnterStuntStateData> payload;
};

constexpr float kBeforeTheWall = 150;

class WallTest : public HarmTest, public ::testing::WithParamInterface<int> {};

TEST_P(WallTest, TheWallCostsTheCarsEnergyTimesTheNoseCoefficient) {
  ASSERT_NO_FATAL_FAILURE(StartTrack(kBeforeTheWall, GetParam(), -4.2f));
  Listen();
  TestSupport::LogCapture log;
  const float full = static_cast<float>(Info().HP());
  const Engine::Vector2 v = DriveIntoTheWall();
  ASSERT_GT(v.x, 3.0f) << "the car should hit the wall at speed";
  // The wall has no body: only the car's own energy counts.
  const float expected = 0.5f * Body().mass() * v.sqrMagnitude() * Info().DamageReduction_CarHead();
  const float lost = full - Harm().CurHp();
  EXPECT_NEAR(lost, expected, expected * 1e-4f);
  EXPECT_NEAR(Logged(log, "车头发生碰撞扣血"), lost, lost * 1e-4f);
  ASSERT_FALSE(hp.raises.empty());
  EXPECT_EQ(hp.raises.back().full, full);
  EXPECT_EQ(hp.raises.back().current, Harm().CurHp());
  EXPECT_NEAR(hp.raises.back().lost, lost, lost * 1e-4f);
  // Pressing on against the wall is one crash, not one a frame.
  const float after = Harm().CurHp();
  Frames(30);
  EXPECT_EQ(Harm().CurHp(), after);
}

INSTANTIATE_TEST_SUITE_P(EveryCar, WallTest, ::testing::Values(0, 1, 2, 3),
                         TestSupport::NamedBy([](int id) { return "car " + std::to_string(id); }));

TEST_F(HarmTest, TheFirstRaiseCarriesTheFullHp) {
  Launch("TestTrack");
  ASSERT_TRUE(RunUntil([&] { return GameCore::Game::EventSystem() != nullptr; }, 5));
  Listen();
  ASSERT_TRUE(RunUntil([&] { return !hp.raises.empty(); }, 10));
  ASSERT_NE(Car(), nullptr);
  const float full = static_cast<float>(Info().HP());
  EXPECT_EQ(hp.raises[0].full, full);
  EXPECT_EQ(hp.raises[0].current, full);
  EXPECT_EQ(hp.raises[0].lost, 0);
}

TEST_F(HarmTest, TheEnhancedStateIsImmune) {
  ASSERT_NO_FATAL_FAILURE(StartTrack(kBeforeTheWall, -1, -4.2f));
  TestSupport::LogCapture log;
  // Fired just before the nose meets the wall.
  Accelerator(true);
  ASSERT_TRUE(RunUntil([&] { return X() > 167; }, 600));
  FireAJet();
  ASSERT_EQ(Attitude().State(), CarState::Enhanced);
  ASSERT_TRUE(RunUntil([&] { return Attitude().HeadIsCollider(); }, 60));
  Frames(2);
  EXPECT_EQ(Harm().CurHp(), static_cast<float>(Info().HP()));
  EXPECT_TRUE(log.Contains("当前处于Jet状态,免疫扣血"));
  EXPECT_FALSE(log.Contains("车头发生碰撞扣血"));
}

TEST_F(HarmTest, TheKillBoostLogsTheCrashButTakesNothingWhileTheDrainStillRuns) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  TestSupport::LogCapture log;
  Car()->killMascot();
  ASSERT_TRUE(Car()->IskillMascot());
  const float full = Harm().CurHp();
  Harm().CarTopHit(StaticContact({10, 0}));
  EXPECT_TRUE(log.Contains("车顶发生碰撞扣血"));
  EXPECT_EQ(Harm().CurHp(), full);
  Harm().AutoHpDeduction(3, E_GameFailType::GameFail_Hp_Zero);
  EXPECT_EQ(Harm().CurHp(), full - 3);
  // Five seconds later the boost is over and crashes count again.
  Frames(5 * 60);
  EXPECT_FALSE(Car()->IskillMascot());
  Harm().CarHeadHit(StaticContact({10, 0}));
  EXPECT_NEAR(Harm().CurHp(), full - 3 - 0.5f * Body().mass() * 100 * Info().DamageReduction_CarHead(), 1e-2f);
}

TEST_F(HarmTest, TheTutorialReductionLeavesOnePercent) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  Harm().SetDamageReduction(true);
  const float full = Harm().CurHp();
  Harm().CarTailHit(StaticContact({8, 0}));
  const float crash = 0.5f * Body().mass() * 64 * Info().DamageReduction_CarTail();
  EXPECT_NEAR(full - Harm().CurHp(), crash * 0.01f, 1e-3f);
}

TEST_F(HarmTest, HpAtZeroFailsTheLevelOnceAndLaterLossesChangeNothing) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  Listen();
  TestSupport::LogCapture log;
  const float full = Harm().CurHp();
  Harm().Hit(full - 10, nullptr, E_GameFailType::GameFail_Boss_Hp_Zero);
  ASSERT_EQ(hp.raises.size(), 1u);
  EXPECT_EQ(hp.raises[0].current, 10);
  Harm().Hit(10, nullptr, E_GameFailType::GameFail_Boss_Hp_Zero);  // exactly to zero
  EXPECT_EQ(Harm().CurHp(), 0);
  EXPECT_TRUE(Harm().HasFailed());
  EXPECT_EQ(Harm().FailType(), E_GameFailType::GameFail_Boss_Hp_Zero);
  EXPECT_EQ(GameCore::Game::GameManager()->GameState, E_GameState::GameState_Fail);
  EXPECT_EQ(hp.raises.size(), 1u) << "the fatal hit raises nothing";
  EXPECT_EQ(log.Count("血量小于0,游戏失败"), 1);
  Harm().Hit(50, nullptr, E_GameFailType::GameFail_Hp_Zero);
  Harm().AutoHpDeduction(50, E_GameFailType::GameFail_Hp_Zero);
  Harm().CarHeadHit(StaticContact({10, 0}));
  EXPECT_EQ(Harm().CurHp(), 0);
  EXPECT_EQ(log.Count("血量小于0,游戏失败"), 1);
}

TEST_F(HarmTest, NothingIsLostOutsideTheBattle) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  GameCore::Game::GameManager()->GameState = E_GameState::GameState_Guid;
  const float full = Harm().CurHp();
  Harm().Hit(100, nullptr, E_GameFailType::GameFail_Hp_Zero);
  Harm().AutoHpDeduction(100, E_GameFailType::GameFail_Hp_Zero);
  EXPECT_EQ(Harm().CurHp(), full);
}

TEST_F(HarmTest, ABodyThatHitsTheCarAddsItsOwnEnergy) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  // The car at rest, hit by a 2 kg body moving at 5 m/s.
  Engine::GameObject* rock = Engine::GameObject::Create("Rock");
  auto* rb = rock->AddComponent<Engine::Rigidbody2D>();
  rb->SetMass(2);
  rb->SetSimulated(false);
  Engine::Collision2D c;
  c.rigidbody = rb;
  c.relativeVelocity = {-5, 0};
  const float full = Harm().CurHp();
  Frames(1);  // the car's velocity before the step is zero
  Harm().CarHeadHit(c);
  EXPECT_NEAR(full - Harm().CurHp(), 0.5f * 2 * 25 * Info().DamageReduction_CarHead(), 1e-3f);
}

// Each Enter the engine reports is a crash; the engine already makes a ground line's
// segments one contact. No tally is kept per collider, so one whose end went unheard
// (destroyed mid-contact, its address then taken by a new collider) swallows no crash.
TEST_F(HarmTest, EveryReportedEnterIsACrashEvenFromAColliderSeenBefore) {
  ASSERT_NO_FATAL_FAILURE(StartHeldCar());
  Engine::GameObject* rock = Engine::GameObject::Create("Rock");
  auto* collider = rock->AddComponent<Engine::BoxCollider2D>();
  Engine::Collision2D c = StaticContact({2, 0});
  c.collider = collider;
  const float full = Harm().CurHp();
  using Hit = void (GameCode::PlayerCarHarmController::*)(const Engine::Collision2D&);
  for (Hit zone : {&GameCode::PlayerCarHarmController::CarHeadHit, &GameCode::PlayerCarHarmController::CarTopHit,
                   &GameCode::PlayerCarHarmController::CarTailHit}) {
    const float before = Harm().CurHp();
    (Harm().*zone)(c);
    const float once = before - Harm().CurHp();
    ASSERT_GT(once, 0);
    (Harm().*zone)(c);
    EXPECT_NEAR(before - Harm().CurHp(), 2 * once, once * 1e-4f);
  }
  EXPECT_LT(Harm().CurHp(), full);
  EXPECT_FALSE(Harm().HasFailed());
}

}  // namespace
