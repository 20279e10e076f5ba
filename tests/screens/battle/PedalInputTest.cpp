/*
 * Checks that fingers, keys and a controller all work the same two pedals, and that several inputs
 * can leave the level. The pedal cases start a level, register PedalLog on the event bus, queue
 * input, run frames, and then compare the buttons' held state with the number of messages heard.
 * However many inputs hold a pedal, the expected pattern is one down, a stay for each held frame,
 * and one up when the last input lets go. Queued input is checked only after Frames has run.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "LevelFixture.h"
#include "engine/core/SceneManager.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "ui/SelfUIButton.h"
#include "ui/UIPedalInput.h"

namespace ScreenTests {
namespace {

using Engine::ControllerAxis;
using Engine::ControllerButton;
using Engine::Input;
using Engine::KeyCode;
namespace Keys = GameCode::EventKey::UI;

// Counts the pedal messages the car hears.
struct PedalLog {
  // Static because the callbacks are plain functions with no object to write to. The map outlives
  // a single test, so StartListening clears it.
  static inline std::map<std::string, int> counts;
  static void Down(GameCore::IBaseEventData*) { ++counts["down"]; }
  static void MotorUp(GameCore::IBaseEventData*) { ++counts["motorUp"]; }
  static void MotorStay(GameCore::IBaseEventData*) { ++counts["motorStay"]; }
  static void BrakeStay(GameCore::IBaseEventData*) { ++counts["brakeStay"]; }
  static void BrakeUp(GameCore::IBaseEventData*) { ++counts["brakeUp"]; }
};

class PedalInputTest : public LevelTest {
 protected:
  // Call this after StartLevel, since it needs the running game's event bus. Counts cover only
  // what is sent from here on.
  void StartListening() {
    PedalLog::counts.clear();
    GameCore::EventSystem* bus = GameCore::Game::EventSystem();
    bus->Register(Keys::MotorTorque_OnClick_Down, GameCore::EventCallback::Function(&PedalLog::Down));
    bus->Register(Keys::MotorTorque_OnClick_Up, GameCore::EventCallback::Function(&PedalLog::MotorUp));
    bus->Register(Keys::MotorTorque_OnClick_Stay, GameCore::EventCallback::Function(&PedalLog::MotorStay));
    bus->Register(Keys::BrakeTorque_OnClick_Stay, GameCore::EventCallback::Function(&PedalLog::BrakeStay));
    bus->Register(Keys::BrakeTorque_OnClick_Up, GameCore::EventCallback::Function(&PedalLog::BrakeUp));
  }
  // Indexing the map creates a missing entry as 0, so a message that was never heard reads as
  // zero. The name must match the key used in PedalLog exactly.
  static int Count(const char* what) { return PedalLog::counts[what]; }
  GameCore::SelfUIButton& Gas() { return *hud()->MotorButton(); }
  GameCore::SelfUIButton& Brake() { return *hud()->BrakeButton(); }
};

TEST_F(PedalInputTest, TwoFingersHoldBothPedalsAtOnce) {
  StartLevel(0);
  StartListening();
  // Pointer ids 0 and 1 stand for two separate fingers; each must be lifted with the id it went
  // down with.
  Input::QueuePointerDown(0, ScreenPoint(Gas()));
  Input::QueuePointerDown(1, ScreenPoint(Brake()));
  Frames(10);
  EXPECT_TRUE(Gas().IsHeld());
  EXPECT_TRUE(Brake().IsHeld());
  EXPECT_TRUE(Gas().IsPressed()) << "the pedal shows its pressed look";
  EXPECT_EQ(Count("down"), 1);
  // Ten frames ran; asking for nine leaves room for one frame without a stay message.
  EXPECT_GE(Count("motorStay"), 9);
  EXPECT_GE(Count("brakeStay"), 9);
  // Lifting one finger leaves the other pedal held.
  Input::QueuePointerUp(1, ScreenPoint(Brake()));
  Frames(5);
  EXPECT_EQ(Count("brakeUp"), 1);
  EXPECT_TRUE(Gas().IsHeld());
  Input::QueuePointerUp(0, ScreenPoint(Gas()));
  Frames(1);
  EXPECT_EQ(Count("motorUp"), 1);
  EXPECT_FALSE(Gas().IsHeld());
}

// Every device presses the same pedal, so the car moves the same way whichever is held.
struct DeviceCase {
  const char* name;
  // A plain function pointer is enough, because the lambdas in the table capture nothing.
  void (*press)(bool down);
};

const DeviceCase kDevices[] = {
    {"RightArrow", [](bool down) { Input::QueueKey(KeyCode::RightArrow, down); }},
    {"KeyD", [](bool down) { Input::QueueKey(KeyCode::D, down); }},
    {"RightTrigger", [](bool down) { Input::QueueControllerAxis(ControllerAxis::TriggerRight, down ? 1.0f : 0.0f); }},
    {"PadA", [](bool down) { Input::QueueControllerButton(ControllerButton::A, down); }},
};

// Joins the pedal fixture with a table row, so the body below runs once for each device in
// kDevices.
class DeviceTest : public PedalInputTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceTest, HoldingTheAcceleratorDrivesTheCarForward) {
  StartLevel(0);
  // Connected for each row, the keyboard ones included, so that all devices start from the same
  // state.
  Input::QueueControllerConnected(true);
  // A second for the car to settle after the start, so the distance measured below comes from the
  // pedal.
  Frames(60);
  StartListening();
  const float start = CarX();
  GetParam().press(true);
  Frames(120);
  EXPECT_TRUE(Gas().IsHeld());
  // 120 frames of holding must still count as a single press.
  EXPECT_EQ(Count("down"), 1);
  EXPECT_GT(CarX(), start + 3) << "two seconds on the accelerator";
  GetParam().press(false);
  Frames(1);
  EXPECT_FALSE(Gas().IsHeld());
  EXPECT_EQ(Count("motorUp"), 1);
}

// The row's name becomes the test's suffix, as in HoldingTheAcceleratorDrivesTheCarForward/KeyD.
// Names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Devices, DeviceTest, ::testing::ValuesIn(kDevices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PedalInputTest, AFingerAndAKeyOnOnePedalRaiseOneDownAndOneUp) {
  StartLevel(0);
  StartListening();
  Input::QueuePointerDown(0, ScreenPoint(Gas()));
  Frames(2);
  Input::QueueKey(KeyCode::D, true);
  Input::QueueControllerButton(ControllerButton::A, true);
  Frames(5);
  // Finger, key and controller button all hold the pedal now. If each sent its own message, the
  // next frame would add three instead of one.
  const int stays = Count("motorStay");
  Frames(1);
  EXPECT_EQ(Count("motorStay"), stays + 1) << "one held message a frame, however many hold it";
  // Two of the three holders let go; the up message must wait for the third.
  Input::QueuePointerUp(0, ScreenPoint(Gas()));
  Input::QueueKey(KeyCode::D, false);
  Frames(2);
  EXPECT_TRUE(Gas().IsHeld()) << "the controller still holds it";
  EXPECT_EQ(Count("motorUp"), 0);
  Input::QueueControllerButton(ControllerButton::A, false);
  Frames(1);
  EXPECT_EQ(Count("down"), 1);
  EXPECT_EQ(Count("motorUp"), 1);
}

TEST_F(PedalInputTest, TheBrakeAnswersTheLeftKeysAndTheLeftTrigger) {
  StartLevel(0);
  StartListening();
  Input::QueueKey(KeyCode::A, true);
  Frames(3);
  EXPECT_TRUE(Brake().IsHeld());
  Input::QueueKey(KeyCode::A, false);
  // Queued with no frame between it and the key's release, so the brake is never without a holder.
  // 0.9 also shows that a trigger short of its full travel holds the pedal.
  Input::QueueControllerAxis(ControllerAxis::TriggerLeft, 0.9f);
  Frames(3);
  EXPECT_TRUE(Brake().IsHeld());
  EXPECT_EQ(Count("brakeUp"), 0) << "handing the brake from key to trigger is one hold";
  Input::QueueControllerAxis(ControllerAxis::TriggerLeft, 0);
  Frames(1);
  EXPECT_EQ(Count("brakeUp"), 1);
}

TEST_F(PedalInputTest, AnUnpluggedControllerLetsGoOfThePedal) {
  StartLevel(0);
  StartListening();
  Input::QueueControllerConnected(true);
  Input::QueueControllerAxis(ControllerAxis::TriggerRight, 1);
  Frames(3);
  ASSERT_TRUE(Gas().IsHeld());
  // No trigger release is queued, so the disconnection alone has to end the hold and send the up
  // message.
  Input::QueueControllerConnected(false);
  Frames(2);
  EXPECT_FALSE(Gas().IsHeld());
  EXPECT_EQ(Count("motorUp"), 1);
}

// Keys stay down with no new events while the pedals are switched off and on again:
// the pedal lets go with them and is pressed again when they come back.
TEST_F(PedalInputTest, AKeyHeldAcrossSwitchingThePedalsOffAndOnHoldsAgain) {
  StartLevel(0);
  StartListening();
  auto* pedals = hud()->GetComponentInChildren<GameCore::UIPedalInput>();
  ASSERT_NE(pedals, nullptr);
  Input::QueueKey(KeyCode::D, true);
  Frames(5);
  ASSERT_TRUE(Gas().IsHeld());
  // D is still down and no key event follows. The counts run: down 1 at the press, up 1 here, down
  // 2 when switched back on, up 2 at the real release.
  pedals->SetEnabled(false);
  Frames(3);
  EXPECT_FALSE(Gas().IsHeld());
  EXPECT_EQ(Count("motorUp"), 1);
  pedals->SetEnabled(true);
  Frames(3);
  EXPECT_TRUE(Gas().IsHeld()) << "the key is still down";
  EXPECT_EQ(Count("down"), 2);
  Input::QueueKey(KeyCode::D, false);
  Frames(1);
  EXPECT_FALSE(Gas().IsHeld());
  EXPECT_EQ(Count("motorUp"), 2);
}

// A free function so that it fits ExitCase::press. It finds the button anew on each call, so the
// battle panel must still be open for the release as well as for the press.
void TapExitButton(bool down) {
  auto* hud = GameCore::Game::UIManager()->GetPanel<GameCode::UIPanel_Battle>();
  const Engine::Vector2 at = LevelTest::ScreenPoint(*hud->ExitButton());
  if (down) Input::QueuePointerDown(-1, at);
  else Input::QueuePointerUp(-1, at);
}

struct ExitCase {
  const char* name;
  void (*press)(bool down);
};

class ExitTest : public PedalInputTest, public ::testing::WithParamInterface<ExitCase> {};

// Runs once for each way out and expects the same end state: the level's scene gone and the battle
// panel closed.
TEST_P(ExitTest, LeavesTheLevelAsTheExitButtonDoes) {
  StartLevel(0);
  // Without this check, a level that never loaded would pass the null check at the end.
  ASSERT_NE(Engine::SceneManager::GetSceneByName("Level_01"), nullptr);
  GetParam().press(true);
  Frames(1);
  GetParam().press(false);
  // Leaving may take several frames; the loop stops as soon as the scene is gone and gives up
  // after 120.
  for (int i = 0; i < 120 && Engine::SceneManager::GetSceneByName("Level_01"); ++i) Frames(1);
  EXPECT_EQ(Engine::SceneManager::GetSceneByName("Level_01"), nullptr);
  EXPECT_FALSE(ui()->IsActionPanel<GameCode::UIPanel_Battle>());
}

INSTANTIATE_TEST_SUITE_P(Inputs, ExitTest,
                         ::testing::Values(ExitCase{"Escape", [](bool down) { Input::QueueKey(KeyCode::Escape, down); }},
                                           ExitCase{"ControllerStart",
                                                    [](bool down) { Input::QueueControllerButton(ControllerButton::Start, down); }},
                                           ExitCase{"ExitButton", &TapExitButton}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ScreenTests
