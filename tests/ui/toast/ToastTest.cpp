// The toast as the game shows it: fade in 0.5 s, stay 1 s, fade out 0.5 s; the bar rises
// in and out with the fades, fits its message on one line or two, and shows over a paused
// game.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "support/GameHarness.h"
#include "ui/GameUIManager.h"
#include "ui/UIMsg.h"

namespace {

using GameCore::UIMsg;

// Each test begins with the game launched and ready. The helpers reach the toast through GetPanel,
// which also returns it while it is hidden, so they can be used before, during and after a
// showing.
class ToastTest : public TestSupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SkipFirstRun();
    Launch("Game");
    // Gives the game up to 20 frames to become ready and stops early once it is; the assert below
    // catches a slower start.
    for (int i = 0; i < 20 && !GameCore::Game::IsReady(); ++i) Frames(1);
    ASSERT_TRUE(GameCore::Game::IsReady());
  }
  static GameCore::GameUIManager* ui() { return GameCore::Game::UIManager(); }
  static UIMsg* toast() { return ui()->GetPanel<UIMsg>(); }
  static bool OnScreen() { return toast()->gameObject()->activeSelf(); }
  static float Alpha() { return toast()->GetComponent<Engine::CanvasGroup>()->alpha; }
  // Frames of 1/60 s for `seconds`.
  static void Wait(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
};

// Counted from the call, the fade-in ends at 0.5 s, the stay at 1.5 s and the fade-out at 2 s. The
// waits add up to checks at 0.25, 0.6, 1.4, 1.75 and 2.35 s, each clear of a boundary.
TEST_F(ToastTest, FadesInStaysASecondAndFadesOut) {
  UIMsg::ShowToast("Please open the front chest first");
  EXPECT_EQ(toast()->MessageText(), "Please open the front chest first");
  Wait(0.25f);
  EXPECT_TRUE(OnScreen());
  EXPECT_FALSE(toast()->IsOpen()) << "the countdown waits for the fade-in";
  EXPECT_GT(Alpha(), 0.1f);
  EXPECT_LT(Alpha(), 0.9f);
  Wait(0.35f);
  EXPECT_TRUE(toast()->IsOpen());
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  Wait(0.8f);
  EXPECT_TRUE(toast()->IsOpen()) << "a second on screen";
  Wait(0.35f);
  EXPECT_FALSE(ui()->IsActionPanel<UIMsg>()) << "fading out";
  EXPECT_TRUE(OnScreen());
  Wait(0.6f);
  EXPECT_FALSE(OnScreen());
  EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "ready for the next toast";
}

TEST_F(ToastTest, ASecondToastReplacesTheTextAndRestartsTheSecond) {
  UIMsg::ShowToast("first");
  // 0.7 s of the first toast's second are used up. Had the second toast not restarted it, the
  // countdown would end 0.3 s later, well before the check at 0.9 s.
  Wait(1.2f);
  ASSERT_TRUE(toast()->IsOpen());
  UIMsg::ShowToast("second");
  EXPECT_EQ(toast()->MessageText(), "second");
  EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "an open toast plays no new fade";
  Wait(0.9f);
  EXPECT_TRUE(toast()->IsOpen());
  Wait(0.2f);
  EXPECT_FALSE(toast()->IsOpen());
}

TEST_F(ToastTest, AToastAskedForWhileOneFadesOutEndsOpenWithTheNewText) {
  UIMsg::ShowToast("first");
  // 0.3 s into the fade-out, which would hide the toast 0.2 s later. The check after another 1 s
  // falls past that point and midway through the second toast's stay.
  Wait(1.6f + 0.2f);
  ASSERT_FALSE(ui()->IsActionPanel<UIMsg>()) << "the first is fading out";
  UIMsg::ShowToast("second");
  Wait(1.0f);
  EXPECT_TRUE(OnScreen()) << "the first fade-out must not hide the second toast";
  EXPECT_TRUE(toast()->IsOpen());
  EXPECT_EQ(toast()->MessageText(), "second");
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(ToastTest, TheCountdownStandsStillWhileTheGameIsPaused) {
  UIMsg::ShowToast("paused");
  // 0.2 s of the stay have passed, so 0.8 s remain after the pause and the final 1.5 s are enough
  // to end it.
  Wait(0.7f);
  ASSERT_TRUE(toast()->IsOpen());
  Engine::Time::SetTimeScale(0);
  Wait(3);
  EXPECT_TRUE(toast()->IsOpen());
  Engine::Time::SetTimeScale(1);
  Wait(1.5f);
  EXPECT_FALSE(toast()->IsOpen());
}

TEST_F(ToastTest, TheFadesRunOnRealTimeSoAToastShowsOverAPausedGame) {
  Engine::Time::SetTimeScale(0);
  UIMsg::ShowToast("paused");
  Wait(0.6f);
  EXPECT_TRUE(toast()->IsOpen()) << "the fade-in played while paused";
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  Wait(2);
  EXPECT_TRUE(toast()->IsOpen()) << "its second on screen is game time";
  Engine::Time::SetTimeScale(1);
  Wait(1.1f);
  ASSERT_FALSE(toast()->IsOpen());
  // Paused again about 0.1 s into the fade-out; the remaining 0.4 s must play on real time for the
  // toast to vanish within the next 0.6 s.
  Engine::Time::SetTimeScale(0);
  Wait(0.6f);
  EXPECT_FALSE(OnScreen()) << "the fade-out played while paused";
  Engine::Time::SetTimeScale(1);
}

TEST_F(ToastTest, TheBarRisesInWithTheFadeAndRisesOutWithIt) {
  UIMsg::ShowToast("Please open the front chest first");
  Wait(0.1f);
  // Drop is how far the bar sits below its resting place, so adding it to the current height gives
  // the rest height even in mid-fade. It turns negative once the bar is above rest.
  const float rest = toast()->Bar()->anchoredPosition().y + toast()->Drop();
  const float entering = toast()->Drop();
  Wait(0.15f);
  EXPECT_GT(entering, toast()->Drop()) << "it rises as it comes in";
  EXPECT_GT(toast()->Drop(), 0);
  Wait(0.4f);
  ASSERT_TRUE(toast()->IsOpen());
  EXPECT_FLOAT_EQ(toast()->Drop(), 0);
  EXPECT_FLOAT_EQ(toast()->Bar()->anchoredPosition().y, rest);
  // 1.9 s after the call, so 0.4 s into the fade-out and still on screen.
  Wait(1.25f);
  ASSERT_FALSE(ui()->IsActionPanel<UIMsg>());
  EXPECT_LT(toast()->Drop(), 0) << "it leaves upwards";
  EXPECT_GT(toast()->Bar()->anchoredPosition().y, rest);
  Wait(0.5f);
  ASSERT_FALSE(OnScreen());
  // The next toast fades in from below again, seen from its start.
  UIMsg::ShowToast("again");
  Wait(0.25f);
  EXPECT_TRUE(OnScreen());
  EXPECT_GT(Alpha(), 0.1f);
  EXPECT_LT(Alpha(), 0.9f);
  EXPECT_GT(toast()->Drop(), 0);
}

TEST_F(ToastTest, AShortMessageGetsAShortBarAndALongOneWrapsToTwoLinesInATallerBar) {
  struct Seen {
    int lines;
    Engine::Rect bar, text;
    float needed;
  };
  auto show = [&](const std::string& message) {
    UIMsg::ShowToast(message);
    // Past the 0.5 s fade-in, so the bar is measured at rest. The sizes are copied into Seen
    // because the next message reuses the same toast.
    Wait(0.6f);
    Engine::Text* text = toast()->Bar()->gameObject()->FindChild("Txt_Message")->GetComponent<Engine::Text>();
    return Seen{text->shownLineCount(), toast()->Bar()->rect(), text->rectTransform()->rect(), text->preferredHeight()};
  };
  const Seen shortOne = show("Please open the front chest first");
  // Lets the first toast run out completely, 2.6 s after its call, so the long message gets a
  // showing of its own.
  Wait(2);
  const Seen longOne = show("Unlocked after completing all levels in Chapter <color=red>3</color>");
  EXPECT_EQ(shortOne.lines, 1);
  EXPECT_EQ(longOne.lines, 2);
  EXPECT_LT(shortOne.bar.width, longOne.bar.width);
  EXPECT_LT(shortOne.bar.height, longOne.bar.height);
  for (const Seen& seen : {shortOne, longOne}) {
    EXPECT_LE(seen.needed, seen.text.height) << "every line fits the bar";
    EXPECT_LE(seen.bar.width, UIMsg::kMaxWidth);
  }
}

}  // namespace
