// The in-level guide steps as a new player meets them in the first level.
#include "tutorial/GuidFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/UIEventSystem.h"
#include "support/ParamNames.h"
#include "tutorial/Guid_Accelerator.h"
#include "tutorial/Guid_FlipForward.h"

using GameCode::GuidState;
using GameCode::GuidType;

namespace TutorialTests {
namespace {

using InLevelGuidTest = GuidTest;

TEST_F(InLevelGuidTest, OnAFreshInstallTheAcceleratorShowsFirstRingedOnItsPedalAndTheGameWaits) {
  StartFirstLevel();
  ASSERT_TRUE(RunUntil([] { return Showing() != nullptr; }, 120));
  EXPECT_EQ(Showing()->GuidType(), GuidType::Accelerator);
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.3f);
  EXPECT_EQ(State().GameState, GameCode::E_GameState::GameState_Guid);
  // The highlight is the pedal's own rectangle, a little larger all round.
  const Engine::Rect pedal = RectOf(Hud()->MotorButton());
  const Engine::Rect focus = Showing()->FocusRect();
  EXPECT_NEAR(focus.center().x, pedal.center().x, 1);
  EXPECT_NEAR(focus.center().y, pedal.center().y, 1);
  EXPECT_GT(focus.width, pedal.width);
  EXPECT_LT(focus.width, pedal.width + 40);
  // It stays until the player acts: the HP does not drain meanwhile.
  const float hp = Harm().CurHp();
  Frames(600);
  EXPECT_TRUE(IsShowing(GuidType::Accelerator));
  EXPECT_FLOAT_EQ(Harm().CurHp(), hp);
}

TEST_F(InLevelGuidTest, ATapOutsideTheHighlightDoesNothingAndATapOnItPressesThePedalForReal) {
  StartFirstLevel();
  ASSERT_TRUE(RunUntil([] { return IsShowing(GuidType::Accelerator); }, 120));
  GameCore::SelfUIButton* gas = Hud()->MotorButton();
  GameCore::SelfUIButton* brake = Hud()->BrakeButton();
  // On the brake pedal and in the middle of the screen: the shade takes both taps.
  for (Engine::Vector2 outside : {RectOf(brake).center(), Engine::Vector2{640, 360}}) {
    Engine::Input::QueuePointerDown(0, outside);
    Frames(1);
    EXPECT_FALSE(brake->IsHeld());
    Engine::Input::QueuePointerUp(0, outside);
    Frames(1);
    EXPECT_TRUE(IsShowing(GuidType::Accelerator));
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.3f);
  }
  // Through the highlight the finger reaches the pedal, which holds while it stays down.
  const Engine::Vector2 at = *Showing()->TapPoint();
  Engine::Input::QueuePointerDown(0, at);
  Frames(2);
  EXPECT_TRUE(gas->IsHeld());
  EXPECT_EQ(Showing(), nullptr);
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
  EXPECT_EQ(State().GameState, GameCode::E_GameState::GameState_Battle);
  EXPECT_FALSE(Saved().IsShowAcceleratorGuid());
  EXPECT_EQ(SaveOnDisk()["IsShowAcceleratorGuid"], false);
  const float x = CarX();
  Frames(60);
  EXPECT_GT(CarX(), x + 0.5f) << "the held pedal drives";
  Engine::Input::QueuePointerUp(0, at);
  Frames(1);
  EXPECT_FALSE(gas->IsHeld());
}

TEST_F(InLevelGuidTest, TheHighlightFollowsItsPedalWhenTheWindowChangesSizeWhileItShows) {
  StartFirstLevel();
  ASSERT_TRUE(RunUntil([] { return IsShowing(GuidType::Accelerator); }, 120));
  const Engine::Rect before = Showing()->FocusRect();
  Engine::UIEventSystem::Get().SetScreenSizeOverride({1024, 768});
  Frames(2);
  const Engine::Rect pedal = RectOf(Hud()->MotorButton());
  ASSERT_NE(pedal.center(), before.center()) << "the pedal should have moved with the window";
  const Engine::Rect focus = Showing()->FocusRect();
  EXPECT_NEAR(focus.center().x, pedal.center().x, 1);
  EXPECT_NEAR(focus.center().y, pedal.center().y, 1);
  EXPECT_GT(focus.width, pedal.width);
  // And back: a tap where the highlight now is still reaches the pedal.
  Engine::UIEventSystem::Get().SetScreenSizeOverride({1280, 720});
  Frames(2);
  EXPECT_EQ(Showing()->FocusRect(), before);
  Tap(*Showing()->TapPoint());
  EXPECT_EQ(Showing(), nullptr);
}

// The keyboard and a controller press the same pedal; that goes on just as a tap does.
struct PedalKey {
  const char* name;
  std::function<void(bool)> press;
};

class PedalKeyTest : public GuidTest, public ::testing::WithParamInterface<PedalKey> {};

TEST_P(PedalKeyTest, PressingTheRingedPedalWithAnyInputGoesOn) {
  StartFirstLevel();
  ASSERT_TRUE(RunUntil([] { return IsShowing(GuidType::Accelerator); }, 120));
  GetParam().press(true);
  Frames(2);
  EXPECT_EQ(Showing(), nullptr);
  EXPECT_TRUE(Hud()->MotorButton()->IsHeld());
  EXPECT_FALSE(Saved().IsShowAcceleratorGuid());
  GetParam().press(false);
  Frames(2);
  EXPECT_FALSE(Hud()->MotorButton()->IsHeld());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PedalKeyTest,
    ::testing::Values(PedalKey{"the D key", [](bool d) { Engine::Input::QueueKey(Engine::KeyCode::D, d); }},
                      PedalKey{"the right arrow", [](bool d) { Engine::Input::QueueKey(Engine::KeyCode::RightArrow, d); }},
                      PedalKey{"controller A",
                               [](bool d) {
                                 Engine::Input::QueueControllerConnected(true);
                                 Engine::Input::QueueControllerButton(Engine::ControllerButton::A, d);
                               }}),
    [](const ::testing::TestParamInfo<PedalKey>& info) { return TestSupport::CaseName(info.param.name); });

// A key let go in the frame it went down taps the pedal, as a quick finger does: the
// step that waits for that pedal goes on.
TEST_F(InLevelGuidTest, AKeyTappedWithinOneFrameMovesTheStepOn) {
  StartFirstLevel();
  ASSERT_TRUE(RunUntil([] { return IsShowing(GuidType::Accelerator); }, 120));
  Engine::Input::QueueKey(Engine::KeyCode::D, true);
  Engine::Input::QueueKey(Engine::KeyCode::D, false);
  Frames(2);
  EXPECT_EQ(Showing(), nullptr);
  EXPECT_FALSE(Hud()->MotorButton()->IsHeld());
  EXPECT_FALSE(Saved().IsShowAcceleratorGuid());
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(InLevelGuidTest, StepsShowOneAtATimeInTheOrderTheyBecameReady) {
  StartFirstLevel();
  ASSERT_TRUE(RunUntil([] { return IsShowing(GuidType::Accelerator); }, 120));
  // While the accelerator shows, the brake's moment comes (the car has moved on) and
  // then the first HP loss; the HP step was opened before the brake step, but it
  // became ready after it.
  PutCarAt(CarX() + 12, 1.2f);
  Frames(5);
  LoseHp();
  Frames(5);
  EXPECT_TRUE(IsShowing(GuidType::Accelerator));
  Tap(*Showing()->TapPoint());
  Frames(2);
  ASSERT_TRUE(IsShowing(GuidType::Brake));
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.3f);
  EXPECT_NEAR(Showing()->FocusRect().center().x, RectOf(Hud()->BrakeButton()).center().x, 1);
  Tap(*Showing()->TapPoint());
  Frames(2);
  ASSERT_TRUE(IsShowing(GuidType::HPDeduction));
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.1f);
  // The HP bar: the frame around the fill.
  const Engine::Rect bar = RectOf(Hud()->HpImage()->transform()->parent());
  EXPECT_NEAR(Showing()->FocusRect().center().y, bar.center().y, 1);
  // A tap elsewhere (on the GAS pedal) neither ends the step nor reaches the pedal.
  Tap(RectOf(Hud()->MotorButton()).center());
  EXPECT_TRUE(IsShowing(GuidType::HPDeduction));
  EXPECT_FALSE(Hud()->MotorButton()->IsHeld());
  Tap(*Showing()->TapPoint());
  EXPECT_EQ(Showing(), nullptr);
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
  EXPECT_EQ(Guidance()->CompletedGuids(),
            (std::vector<GuidType>{GuidType::Accelerator, GuidType::Brake, GuidType::HPDeduction}));
}

// Each step's slowed time while it shows, and full speed after.
enum class Moment { AtOnce, Driven, HpLost, InTheAir };

struct StepCase {
  const char* name;
  const char* flag;
  GuidType type;
  float timeScale;
  Moment moment;
};

class StepTimeTest : public GuidTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTimeTest, SlowsTheGameWhileShowingAndGivesFullSpeedBackOnceDone) {
  const StepCase& c = GetParam();
  StartFirstLevel(SaveWith({c.flag}));
  Frames(30);
  if (c.moment != Moment::AtOnce) {
    EXPECT_EQ(Showing(), nullptr) << "nothing shows before its moment";
  }
  switch (c.moment) {
    case Moment::AtOnce: break;
    case Moment::Driven: PutCarAt(CarX() + 10.5f, 1.2f); break;
    case Moment::HpLost: LoseHp(); break;
    case Moment::InTheAir: Launched(); break;
  }
  ASSERT_TRUE(RunUntil([&] { return IsShowing(c.type); }, 60));
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), c.timeScale);
  EXPECT_EQ(State().GameState, GameCode::E_GameState::GameState_Guid);
  Tap(*Showing()->TapPoint());
  // A flip step goes on until the car is down again.
  ASSERT_TRUE(RunUntil([] { return Showing() == nullptr; }, 1200));
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
  EXPECT_EQ(State().GameState, GameCode::E_GameState::GameState_Battle);
  EXPECT_EQ(Guidance()->CompletedGuids(), std::vector<GuidType>{c.type});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepTimeTest,
    ::testing::Values(
        StepCase{"accelerator", "IsShowAcceleratorGuid", GuidType::Accelerator, 0.3f, Moment::AtOnce},
        StepCase{"brake after ten units", "IsShowBrakeGuid", GuidType::Brake, 0.3f, Moment::Driven},
        StepCase{"HP at the first loss", "IsShowHpGuid", GuidType::HPDeduction, 0.1f, Moment::HpLost},
        StepCase{"flip forward high in the air", "IsShowFlipForwardGuid", GuidType::FlipForward, 0.15f,
                 Moment::InTheAir},
        StepCase{"flip back high in the air", "IsShowFlipBackGuid", GuidType::FlipBack, 0.15f, Moment::InTheAir}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return TestSupport::CaseName(info.param.name); });

TEST_F(InLevelGuidTest, TheBrakeWaitsUntilTheCarHasMovedMoreThanTenUnits) {
  StartFirstLevel(SaveWith({"IsShowBrakeGuid"}));
  Frames(30);
  const float start = CarX();
  PutCarAt(start + 9.5f, 1.2f);
  Frames(30);
  EXPECT_EQ(Showing(), nullptr);
  // Backwards counts too.
  PutCarAt(start - 10.5f, 1.2f);
  EXPECT_TRUE(RunUntil([] { return IsShowing(GuidType::Brake); }, 10));
}

TEST_F(InLevelGuidTest, TheFlipStepsWaitForHeightAndTheBackFlipForALaterJump) {
  StartFirstLevel(SaveWith({"IsShowFlipForwardGuid", "IsShowFlipBackGuid"}));
  Frames(30);
  // A hop lower than three units is no moment for either.
  Launched(2.5f);
  Frames(20);
  EXPECT_EQ(Showing(), nullptr);
  ASSERT_TRUE(RunUntil([] { return Car()->CarState()->State() == GameCode::CarState::Default; }, 600));
  Launched();
  ASSERT_TRUE(RunUntil([] { return IsShowing(GuidType::FlipForward); }, 30));
  Tap(*Showing()->TapPoint());
  ASSERT_TRUE(RunUntil([] { return Showing() == nullptr; }, 1200));
  // Its flag goes with its panel, five seconds on; until then the back flip cannot come.
  EXPECT_TRUE(Saved().IsShowFlipForwardGuid());
  Launched();
  Frames(30);
  EXPECT_EQ(Showing(), nullptr);
  ASSERT_TRUE(RunUntil([] { return !Saved().IsShowFlipForwardGuid(); }, 600));
  ASSERT_TRUE(RunUntil([] { return Car()->CarState()->State() == GameCode::CarState::Default; }, 600));
  Launched();
  EXPECT_TRUE(RunUntil([] { return IsShowing(GuidType::FlipBack); }, 30));
  EXPECT_NEAR(Showing()->FocusRect().center().x, RectOf(Hud()->BrakeButton()).center().x, 1);
}

TEST_F(InLevelGuidTest, TheFlipTapPressesTheGasThroughTheHudOnlyWhileTheFingerStaysDown) {
  StartFirstLevel(SaveWith({"IsShowFlipForwardGuid"}));
  Frames(30);
  Launched(9);
  ASSERT_TRUE(RunUntil([] { return IsShowing(GuidType::FlipForward); }, 30));
  const Engine::Vector2 at = *Showing()->TapPoint();
  Engine::Input::QueuePointerDown(0, at);
  Frames(2);
  EXPECT_TRUE(Hud()->MotorButton()->IsHeld());
  EXPECT_EQ(Showing()->TapPoint(), std::nullopt) << "the overlay is gone once pressed";
  Engine::Input::QueuePointerUp(0, at);
  Frames(2);
  EXPECT_FALSE(Hud()->MotorButton()->IsHeld()) << "no pedal stays stuck down";
}

TEST_F(InLevelGuidTest, ACompletedStepIsNotShownAfterARestartButAnUnfinishedOneIs) {
  StartFirstLevel(SaveWith({"IsShowAcceleratorGuid", "IsShowHpGuid"}));
  ASSERT_TRUE(RunUntil([] { return IsShowing(GuidType::Accelerator); }, 120));
  Tap(*Showing()->TapPoint());
  LoseHp();
  ASSERT_TRUE(RunUntil([] { return IsShowing(GuidType::HPDeduction); }, 30));
  // The game goes away while the HP step shows: its flag stays set on disk.
  EXPECT_EQ(SaveOnDisk()["IsShowHpGuid"], true);
  Relaunch();
  Frames(120);
  EXPECT_EQ(Showing(), nullptr) << "the accelerator was done";
  EXPECT_EQ(Engine::Time::timeScale(), 1);
  LoseHp();
  EXPECT_TRUE(RunUntil([] { return IsShowing(GuidType::HPDeduction); }, 30));
}

TEST_F(InLevelGuidTest, ALevelRestartedUnderAStepSendsItBackToWaitForItsMoment) {
  StartFirstLevel(SaveWith({"IsShowHpGuid"}));
  LoseHp();
  ASSERT_TRUE(RunUntil([] { return IsShowing(GuidType::HPDeduction); }, 30));
  GameCore::Game::ReStartLevel();
  ASSERT_TRUE(RunUntil([] { return Showing() == nullptr && Hud() && Car(); }, 600));
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
  EXPECT_TRUE(Saved().IsShowHpGuid());
  Frames(30);
  LoseHp();
  EXPECT_TRUE(RunUntil([] { return IsShowing(GuidType::HPDeduction); }, 30));
}

TEST_F(InLevelGuidTest, CrossingTheFinishWhileAStepShowsStillWinsTheLevel) {
  StartFirstLevel(SaveWith({"IsShowHpGuid"}));
  PutCarAt(FinishX() - 3, 1.2f, 6);
  LoseHp();
  ASSERT_TRUE(RunUntil([] { return IsShowing(GuidType::HPDeduction); }, 30));
  ASSERT_TRUE(RunUntil([] { return Level()->IsSucceeding(); }, 600)) << "the crossing was lost";
  // The step gives way to the ending and waits for a later level.
  Frames(2);
  EXPECT_EQ(Showing(), nullptr);
  EXPECT_TRUE(Saved().IsShowHpGuid());
  EXPECT_TRUE(RunUntil([] { return Level()->IsSucceedFinished(); }, 600));
}

TEST_F(InLevelGuidTest, LeavingTheLevelDuringAFlipEndsTheStepAtFullSpeed) {
  StartFirstLevel(SaveWith({"IsShowFlipForwardGuid"}));
  Frames(30);
  Launched(9);
  ASSERT_TRUE(RunUntil([] { return IsShowing(GuidType::FlipForward); }, 30));
  GameCore::Game::ExitLevle();
  ASSERT_TRUE(RunUntil([] { return Car() == nullptr; }, 600));
  Frames(2);
  EXPECT_EQ(Showing(), nullptr);
  EXPECT_EQ(Guidance()->QueueLength(), 0u) << "nothing blocks the queue";
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
}

}  // namespace
}  // namespace TutorialTests
