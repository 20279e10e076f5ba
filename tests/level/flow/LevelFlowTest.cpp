// The road of one level as a player meets it: the car at the spawn point, the finish
// line and its slow motion, the failure when HP runs out, and what the level counts.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "vehicle/PlayerCarInfo.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "game/AwardType.h"
#include "game/GameGoldManager.h"
#include "tests/level/LevelTest.h"

namespace {

using GameCode::E_GameFailType;
using GameCode::E_GameState;
using GameCode::E_LevelMode;
using GameCode::LevelController;
using GameCode::UIPanel_Battle;
using GameCode::UIPanel_EnelessSettle;
using GameCode::UIPanel_GameFail;
using GameCode::UIPanel_GameSucceeded;

using LevelFlowTest = TestSupport::LevelTest;

TEST_F(LevelFlowTest, TheCarStartsAtTheSpawnPointWithTheHudOpenAndTheBattleOn) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  Engine::Transform* spawn = Level()->PlayerCarInitPos();
  ASSERT_NE(spawn, nullptr);
  // Settled on the ground just below where it was put.
  EXPECT_NEAR(CarX(), spawn->position().x, 0.3f);
  // The margin is wider than for x because the car drops onto the road from the spawn point.
  EXPECT_NEAR(Car()->transform()->position().y, spawn->position().y, 0.5f);
  EXPECT_TRUE(IsOpen<UIPanel_Battle>());
  EXPECT_EQ(State().LevelMode, E_LevelMode::Default);
  EXPECT_EQ(GameCore::Game::LevelManager()->CurLoadLevel(), 0);
  // The level must hand out the camera controller found among its own children.
  EXPECT_EQ(Level()->cameraController(), Level()->gameObject()->GetComponentInChildren<GameCode::CameraController>());
  EXPECT_EQ(Level()->LevelGatherGoldCount(), 0);
  EXPECT_EQ(Level()->LevelGatherMascotCount(), 0);
}

// The first crossing starts the ending; the second must neither restart it, cut it short nor queue
// another. So the screen is timed from the first crossing, and the test then waits long enough for
// a second ending to show itself.
TEST_F(LevelFlowTest, CrossingTheFinishLineTwiceStartsOneSuccessThatEndsThreeRealSecondsAfterTheFirst) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  ASSERT_TRUE(DriveOverTheLine()) << "the car never reached the finish line";
  // Unscaled time, because the ending lowers the time scale and scaled time would run slow with
  // it.
  const double crossed = Engine::Time::unscaledTimeAsDouble();
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), LevelController::EndingTimeScale);
  EXPECT_FALSE(IsOpen<UIPanel_Battle>());
  // The state stays at Battle throughout the success slow motion, so the state alone does not tell
  // that the line has been crossed.
  EXPECT_EQ(State().GameState, E_GameState::GameState_Battle);

  // Back over the line and across it again, the accelerator held all the while (a new
  // press would end the slow motion).
  Frames(30);
  // The 30 frames above and the 120 allowed below come to 2.5 real seconds, so the second crossing
  // still falls inside the three-second ending.
  PutCarAt(FinishX() - 3, 1.0f, 12);
  ASSERT_TRUE(RunUntil([&] { return CarX() > FinishX() + 1; }, 120)) << "the car never crossed again";
  ASSERT_FALSE(IsOpen<UIPanel_GameSucceeded>()) << "the second crossing must not cut the slow motion short";

  ASSERT_TRUE(RunUntil([&] { return IsOpen<UIPanel_GameSucceeded>(); }, 400));
  // The tolerance is two and a half frames, since time moves on in whole frames and the screen can
  // only open on one of them.
  EXPECT_NEAR(Engine::Time::unscaledTimeAsDouble() - crossed, LevelController::SucceedSlowSeconds, 2.5 / 60);
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
  // No second routine follows: the time scale stays put and the car stays frozen.
  const float x = CarX();
  // Four seconds outlast another three-second ending, had the second crossing started one.
  Frames(4 * 60);
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
  EXPECT_NEAR(CarX(), x, 0.1f);
  EXPECT_TRUE(IsOpen<UIPanel_GameSucceeded>());
  EXPECT_FALSE(IsOpen<UIPanel_GameFail>());
}

// One way to meet the success slow motion, and how long the ending should then last.
struct SkipCase {
  std::string name;
  enum { None, Key, Touch } input;
  double realSeconds;  // from the crossing to the success screen
};

class SuccessSkipTest : public TestSupport::LevelTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SuccessSkipTest, ATapOrKeyEndsTheSlowMotionOnTheNextFrame) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  ASSERT_TRUE(DriveOverTheLine());
  const double crossed = Engine::Time::unscaledTimeAsDouble();
  Frames(30);  // half a real second of slow motion
  ASSERT_FALSE(IsOpen<UIPanel_GameSucceeded>());
  // With None nothing is queued and the ending runs its full three seconds, which is the control
  // for the other two cases. Those expect 0.5, the 30 frames already waited at 60 a second.
  if (GetParam().input == SkipCase::Key) {
    Engine::Input::QueueKey(Engine::KeyCode::Space, true);
  } else if (GetParam().input == SkipCase::Touch) {
    Engine::Input::QueuePointerDown(0, {640, 360});
  }
  ASSERT_TRUE(RunUntil([&] { return IsOpen<UIPanel_GameSucceeded>(); }, 400));
  EXPECT_NEAR(Engine::Time::unscaledTimeAsDouble() - crossed, GetParam().realSeconds, 2.5 / 60);
  // Ending the slow motion early must restore the time scale just as running it out does.
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Inputs, SuccessSkipTest,
                         ::testing::Values(SkipCase{"NoInputLastsThreeSeconds", SkipCase::None, 3.0},
                                           SkipCase{"AKeyEndsIt", SkipCase::Key, 0.5},
                                           SkipCase{"ATouchEndsIt", SkipCase::Touch, 0.5}),
                         [](const ::testing::TestParamInfo<SkipCase>& info) { return info.param.name; });

TEST_F(LevelFlowTest, AFatalHitDuringTheSuccessSlowMotionOpensNoFailureOverTheSuccess) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  ASSERT_TRUE(DriveOverTheLine());
  Frames(10);
  // 50 more than the HP left, so in an ordinary run this hit would be fatal.
  Harm().Hit(Harm().CurHp() + 50, nullptr, E_GameFailType::GameFail_Hp_Zero);
  EXPECT_FALSE(Level()->IsFailing());
  EXPECT_NE(State().GameState, E_GameState::GameState_Fail);
  ASSERT_TRUE(RunUntil([&] { return IsOpen<UIPanel_GameSucceeded>(); }, 400));
  // Three more seconds outlast the two-second slow motion of a failure, so one started unseen
  // would have opened its screen by now.
  Frames(3 * 60);
  EXPECT_TRUE(IsOpen<UIPanel_GameSucceeded>());
  EXPECT_FALSE(IsOpen<UIPanel_GameFail>());
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
  // How much HP the hit takes here is left open; it just may not drop below zero.
  EXPECT_GE(Harm().CurHp(), 0);
}

// With both flags false the failure still runs its course, but neither result screen may open.
struct FailCase {
  std::string name;
  E_LevelMode mode;
  E_GameFailType type;
  bool failScreen, endlessScreen;
};

class LevelFailTest : public TestSupport::LevelTest, public ::testing::WithParamInterface<FailCase> {};

// The hit ends the run at once, while the result waits for the slow motion. In between, the test
// sends the input that would cut a success short and one more hit, and neither may change the
// outcome.
TEST_P(LevelFailTest, HpAtZeroFailsAfterTwoRealSecondsOfSlowMotionThatNoTapSkips) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  // Only the mode is switched, on a normal level, so the endless and boss outcomes are reached
  // without loading their maps. It is set before the hit, so that the failure starts in that mode.
  State().LevelMode = GetParam().mode;
  // Three times the HP left, to test the floor: with 100 left, plain subtraction would give -200.
  Harm().Hit(Harm().CurHp() * 3, nullptr, GetParam().type);
  const double failed = Engine::Time::unscaledTimeAsDouble();
  // At once: the state, the HUD and the slow motion; HP reads empty, never less.
  EXPECT_EQ(State().GameState, E_GameState::GameState_Fail);
  EXPECT_FALSE(IsOpen<UIPanel_Battle>());
  EXPECT_EQ(Harm().CurHp(), 0);
  // State, HUD and HP are expected straight after the hit; the time scale is given one frame to
  // follow.
  Frames(1);
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), LevelController::EndingTimeScale);
  // The same key and touch that end the success slow motion, here sent together.
  Engine::Input::QueueKey(Engine::KeyCode::Space, true);
  Engine::Input::QueuePointerDown(0, {640, 360});
  Frames(30);
  EXPECT_FALSE(Level()->IsFailFinished()) << "a tap must not skip the failure's slow motion";
  // Later hits change nothing.
  Harm().Hit(10, nullptr, GameCode::E_GameFailType::GameFail_Hp_Zero);
  EXPECT_EQ(Harm().CurHp(), 0);

  ASSERT_TRUE(RunUntil([&] { return Level()->IsFailFinished(); }, 400));
  EXPECT_NEAR(Engine::Time::unscaledTimeAsDouble() - failed, LevelController::FailSlowSeconds, 2.5 / 60);
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
  // The type of the fatal hit must be kept. The later hit carried GameFail_Hp_Zero, so the boss
  // case would show an overwrite.
  EXPECT_EQ(Level()->FailType(), GetParam().type);
  EXPECT_EQ(IsOpen<UIPanel_GameFail>(), GetParam().failScreen);
  EXPECT_EQ(IsOpen<UIPanel_EnelessSettle>(), GetParam().endlessScreen);
  EXPECT_FALSE(IsOpen<UIPanel_Battle>());
  EXPECT_FALSE(IsOpen<UIPanel_GameSucceeded>());
  // The car stands frozen under the result screen.
  const float x = CarX();
  Frames(60);
  EXPECT_NEAR(CarX(), x, 0.1f);
}

// The mode picks the screen, not the kind of failure: a boss hit in Default mode opens the same
// screen as any other.
INSTANTIATE_TEST_SUITE_P(
    Modes, LevelFailTest,
    ::testing::Values(FailCase{"LevelShowsTheFailureScreen", E_LevelMode::Default, E_GameFailType::GameFail_Hp_Zero, true, false},
                      FailCase{"BossHitsShowTheFailureScreen", E_LevelMode::Default,
                               E_GameFailType::GameFail_Boss_Hp_Zero, true, false},
                      FailCase{"EndlessShowsTheEndlessResult", E_LevelMode::Endless, E_GameFailType::GameFail_Hp_Zero, false,
                               true},
                      FailCase{"BossModeOpensNothing", E_LevelMode::Boss, E_GameFailType::GameFail_Hp_Zero, false, false}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return info.param.name; });

TEST_F(LevelFlowTest, GoldWonInTheLevelCountsAndOtherGoldDoesNot) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  GameCore::GameGoldManager* gold = GameCore::Game::GoldManager();
  ASSERT_NE(gold, nullptr);
  // A mascot kill pays as the level's own award.
  gold->AddGold(200, GameCore::AwardType::Levle);
  // The mascot count comes from this event and not from the gold paid for the kill, so it ends at
  // 1 although gold is awarded several times.
  GameCore::Game::EventSystem()->InvokeEvent(GameCode::EventKey::Game::Get_Mascot);
  gold->AddGold(500, GameCore::AwardType::TreasureBox);
  gold->AddGold(300, GameCore::AwardType::AD);
  // Spending must not lower what the level has gathered.
  gold->UseCoin(100);
  gold->AddDiamond(5, GameCore::AwardType::Levle);
  gold->AddDiamond(7, GameCore::AwardType::Task);
  gold->AddGold(50, GameCore::AwardType::Levle);
  // 200 + 50 from the two Levle awards. The treasure box, the AD award and the 100 spent leave it
  // alone, just as the 7 diamonds from a Task stay out of the 5 below.
  EXPECT_EQ(Level()->LevelGatherGoldCount(), 250);
  EXPECT_EQ(Level()->LevelGatherDiamondCount(), 5);
  EXPECT_EQ(Level()->LevelGatherMascotCount(), 1);
}

}  // namespace

namespace {

using LevelOnwardTest = TestSupport::LevelTest;

TEST_F(LevelOnwardTest, AFirstRunPlaysTheFirstLevelAndItsSuccessLeadsOnToTheNextLevel) {
  Launch();  // a first run: no save yet
  ASSERT_TRUE(RunUntil([&] { return Level() && Car() && InBattle(); }, 600));
  EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Level_01");
  EXPECT_TRUE(Harm().DamageReduction()) << "the tutorial level softens crashes";
  Frames(30);
  ASSERT_TRUE(DriveOverTheLine());
  ASSERT_TRUE(RunUntil([&] { return IsOpen<UIPanel_GameSucceeded>(); }, 400));

  // What the success screen's next button does.
  GameCore::Game::LevelManager()->TryUpGradeLevel();
  // Kept only to be compared with the next level's controller. It must not be dereferenced later,
  // as its scene is unloaded by then.
  LevelController* first = Level();
  GameCore::Game::StartNextLevel();
  // The load takes some frames, so the wait asks for both the new scene and its open HUD before
  // the level is looked at.
  ASSERT_TRUE(RunUntil([&] { return Engine::SceneManager::GetActiveScene()->name() == "Level_02" && IsOpen<UIPanel_Battle>(); }, 600));
  Frames(2);
  EXPECT_NE(Level(), first);
  EXPECT_EQ(Engine::SceneManager::GetSceneByName("Level_01"), nullptr) << "the first level stays loaded";
  EXPECT_EQ(GameCore::Game::LevelManager()->CurLoadLevel(), 1);
  EXPECT_TRUE(IsOpen<UIPanel_Battle>());
  EXPECT_NEAR(CarX(), Level()->PlayerCarInitPos()->position().x, 0.5f);
  // A fresh car: full HP, less at most the first second's drain.
  EXPECT_GE(Harm().CurHp(), Car()->CarInfo()->HP() - GameCore::Game::LevelManager()->CurLevelDeductBloodEverySecond());
}

// Level ids count from 0 and scene names from 1, so level 2 is the scene Level_03.
TEST_F(LevelOnwardTest, ARetryAfterAFailureStartsTheSameLevelAfreshAndExitLeavesIt) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(2));
  Harm().Hit(Harm().CurHp() + 1, nullptr, E_GameFailType::GameFail_Hp_Zero);
  ASSERT_TRUE(RunUntil([&] { return IsOpen<UIPanel_GameFail>(); }, 400));
  LevelController* failed = Level();
  GameCore::Game::ReStartLevel();
  // The failed level can still be standing for some frames after the restart, so the wait asks for
  // a different controller as well as a running battle.
  ASSERT_TRUE(RunUntil([&] { return Level() != failed && InBattle() && IsOpen<UIPanel_Battle>(); }, 600));
  Frames(2);
  EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Level_03");
  // HP carried over from the failed run would be 0. The allowance covers one second's drain, which
  // may already have been taken.
  EXPECT_GE(Harm().CurHp(), Car()->CarInfo()->HP() - GameCore::Game::LevelManager()->CurLevelDeductBloodEverySecond());
  EXPECT_FALSE(Level()->IsFailing());
  EXPECT_TRUE(IsOpen<UIPanel_Battle>());

  GameCore::Game::ExitLevle();
  // Leaving takes some frames too; the checks on the scene, the HUD and the level hold only once
  // the state is back at Ready.
  ASSERT_TRUE(RunUntil([&] { return State().GameState == E_GameState::GameState_Ready; }, 600));
  EXPECT_EQ(Engine::SceneManager::GetSceneByName("Level_03"), nullptr);
  EXPECT_FALSE(IsOpen<UIPanel_Battle>());
  // Level() must turn null with its scene gone, rather than go on returning the old controller.
  EXPECT_EQ(Level(), nullptr);
}

}  // namespace
