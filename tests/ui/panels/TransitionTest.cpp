/*
 * Plays the show and hide modes on a real panel and on a bare child node, and checks position,
 * scale, opacity and active state at the start and after the end. Parameter rows pair a mode with
 * the Look it should give; the tests start it through the manager, or call it directly for a node,
 * then step frames past its duration. With an animated mode, Open or Close must come only when the
 * animation ends, while the manager's open set changes at once. Further tests cover overlapping
 * animations, reuse and destruction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PanelFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIHide_CententToDown.h"
#include "ui/UIHide_CententToLeft.h"
#include "ui/UIHide_CententToRight.h"
#include "ui/UIHide_CententToUp.h"
#include "ui/UIHide_Default.h"
#include "ui/UIHide_FadeToZero.h"
#include "ui/UIHide_SzieToZero.h"
#include "ui/UIShow_Default.h"
#include "ui/UIShow_DownToCentent.h"
#include "ui/UIShow_FadeToOne.h"
#include "ui/UIShow_LeftToCentent.h"
#include "ui/UIShow_RightToCentent.h"
#include "ui/UIShow_SizeToOne.h"
#include "ui/UIShow_UpToCentent.h"
#include "support/ParamNames.h"

namespace TestPanels {
namespace {

using namespace GameCore;
using Engine::Vector2;
using Engine::Vector3;

// What a mode changes: the anchored position in units of the node's own size, the
// scale, and the group opacity (-1: no group expected).
struct Look {
  // Relative, so one row serves nodes of any size: {0, -1} on the 800 by 600 panel means an
  // anchored position of (0, -600).
  Vector2 offset;  // times (width, height)
  float scale;
  float alpha;
};

// One row per animated show mode, used for the panel form and the node form alike. No end look is
// needed, since the tests derive it from kRest.
struct ShowCase {
  const char* name;
  const IUIShowMode* mode;
  Look start;          // right after the call
  bool nodeActiveNow;  // node form: switched on at the start rather than at the end
};

// The end look is shared by both forms except for the opacity, which nodeAlpha replaces in the
// node test.
struct HideCase {
  const char* name;
  const IUIHideMode* mode;
  Look end;         // panel form, once Close() has run
  float nodeAlpha;  // node form: the opacity left behind (-1: no group)
};

// The parameter rows hold pointers to these modes, so they live at namespace scope and last for
// the whole test run.
const UIShow_DownToCentent kShowDown;
const UIShow_UpToCentent kShowUp;
const UIShow_LeftToCentent kShowLeft;
const UIShow_RightToCentent kShowRight;
const UIShow_FadeToOne kShowFade;
const UIShow_SizeToOne kShowSize;
const UIHide_CententToDown kHideDown;
const UIHide_CententToUp kHideUp;
const UIHide_CententToLeft kHideLeft;
const UIHide_CententToRight kHideRight;
const UIHide_FadeToZero kHideFade;
const UIHide_SzieToZero kHideSize;
const UIHide_Default kHideDefault;

// At 1/60 s a frame the 0.5 s animation takes 30 frames: 15 lie inside it, and 40 end 10 frames
// beyond it.
constexpr float kDuration = 0.5f;
constexpr int kHalfway = 15;  // frames of 1/60 s
constexpr int kPastEnd = 40;

class TransitionTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    manager = MakeManager();
    ASSERT_NE(manager, nullptr);
  }
  static Engine::RectTransform& Rect(Engine::Component& c) {
    // Precondition: the component sits on a node whose transform is a RectTransform, since the
    // cast's result is dereferenced.
    return *dynamic_cast<Engine::RectTransform*>(c.transform());
  }
  // Without a group this gives -1, which is outside the 0 to 1 opacity range, so a look can also
  // demand that no mode has added one.
  static float Alpha(Engine::GameObject& object) {
    auto* group = object.GetComponent<Engine::CanvasGroup>();
    return group ? group->alpha : -1;
  }
  // Compares a node with a look, the offset scaled by the node's size.
  static void ExpectLook(Engine::RectTransform& node, const Look& look, const char* when) {
    Vector2 size = node.size();
    Vector2 want{look.offset.x * size.x, look.offset.y * size.y};
    EXPECT_NEAR(node.anchoredPosition().x, want.x, 0.01f) << when;
    EXPECT_NEAR(node.anchoredPosition().y, want.y, 0.01f) << when;
    EXPECT_NEAR(node.localScale().x, look.scale, 1e-4f) << when;
    EXPECT_NEAR(node.localScale().y, look.scale, 1e-4f) << when;
    EXPECT_NEAR(Alpha(*node.gameObject()), look.alpha, 1e-4f) << when;
  }
  GameUIManager* manager = nullptr;
};

// Centred, full size and without a group: where the shows end, except that a fade leaves its group
// behind at opacity 1.
const Look kRest{{0, 0}, 1, -1};

class ShowModeTest : public TransitionTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowModeTest, AHiddenPanelStaysHiddenUntilTheShowEndsWithOpen) {
  const ShowCase& c = GetParam();
  // Makes the instance without opening it, so the show below starts from a panel that exists and
  // is hidden.
  PanelA* panel = manager->GetPanel<PanelA>();
  ASSERT_NE(panel, nullptr);
  // Pins the size that the offsets are scaled by; with a zero size a slide's start would equal its
  // end and the look checks would prove nothing.
  ASSERT_EQ(Rect(*panel).size(), (Vector2{800, 600}));
  EXPECT_EQ(manager->OpenPanel<PanelA>(*c.mode, kDuration), panel);
  // Counted as open at once; shown only at the end.
  EXPECT_TRUE(manager->IsActionPanel<PanelA>());
  EXPECT_EQ(panel->opens, 0);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  ExpectLook(Rect(*panel), c.start, "at the start");
  Frames(kHalfway);
  EXPECT_EQ(panel->opens, 0);
  Frames(kPastEnd - kHalfway);
  EXPECT_EQ(panel->opens, 1);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  Look end = kRest;
  // A start opacity of 0 marks the fade row, whose CanvasGroup stays and is now at 1. The other
  // rows carry -1 and so expect no group at the end either.
  if (c.start.alpha >= 0) end.alpha = 1;
  ExpectLook(Rect(*panel), end, "at the end");
  EXPECT_EQ(Engine::Tweens::TotalPlaying(), 0);
}

TEST_P(ShowModeTest, TheNodeFormSwitchesTheNodeOnAndEndsAtRest) {
  const ShowCase& c = GetParam();
  PanelA* panel = manager->OpenPanel<PanelA>();
  // The child is animated on its own inside a panel that is already open, so the panel's state
  // must not change with it.
  Engine::RectTransform& node = Rect(*panel->gameObject()->FindChild("Node")->transform());
  node.gameObject()->SetActive(false);
  c.mode->Show(node, kDuration);
  EXPECT_EQ(node.gameObject()->activeSelf(), c.nodeActiveNow);
  ExpectLook(node, c.start, "at the start");
  Frames(kPastEnd);
  EXPECT_TRUE(node.gameObject()->activeSelf());
  Look end = kRest;
  if (c.start.alpha >= 0) end.alpha = 1;
  ExpectLook(node, end, "at the end");
  EXPECT_EQ(panel->opens, 1);  // the panel itself is left alone
}

// A panel closed while its show still runs must not be opened by the show's end.
TEST_P(ShowModeTest, APanelClosedDuringItsShowStaysClosed) {
  const ShowCase& c = GetParam();
  // One hide acts at once and the other runs for 30 frames of its own, so the show is cut short
  // both by an immediate close and by an overlapping animation.
  const IUIHideMode* hides[] = {&kHideDefault, &kHideFade};
  for (const IUIHideMode* hide : hides) {
    PanelA* panel = manager->GetPanel<PanelA>();
    manager->OpenPanel<PanelA>(*c.mode, kDuration);
    Frames(kHalfway);
    manager->ClosePanel<PanelA>(*hide, kDuration);
    // 80 frames outlast the 15 left of the show and the 30 of the fade-out, so a late callback
    // from either would have fired by now.
    Frames(kPastEnd * 2);
    EXPECT_FALSE(manager->IsActionPanel<PanelA>());
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "a closed panel is on screen";
    EXPECT_EQ(panel->opens, 0);
    // Opened again afterwards it shows as usual.
    manager->OpenPanel<PanelA>(*c.mode, kDuration);
    Frames(kPastEnd);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(panel->opens, 1);
    manager->ClosePanel<PanelA>();
    // Both rounds use the same panel, so the count goes back to 0 for the next round's check that
    // the interrupted show never opened it.
    panel->opens = 0;
  }
}

// Slides start one panel size away from the centre, LeftToCentent at (-800, 0) for example. Just
// the fade has false as its last field: it switches a node on at the end.
INSTANTIATE_TEST_SUITE_P(Modes, ShowModeTest,
                         ::testing::Values(ShowCase{"DownToCentent", &kShowDown, {{0, -1}, 1, -1}, true},
                                           ShowCase{"UpToCentent", &kShowUp, {{0, 1}, 1, -1}, true},
                                           ShowCase{"LeftToCentent", &kShowLeft, {{-1, 0}, 1, -1}, true},
                                           ShowCase{"RightToCentent", &kShowRight, {{1, 0}, 1, -1}, true},
                                           ShowCase{"FadeToOne", &kShowFade, {{0, 0}, 1, 0}, false},
                                           ShowCase{"SizeToOne", &kShowSize, {{0, 0}, 0, -1}, true}),
                         TestSupport::ByName());

class HideModeTest : public TransitionTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HideModeTest, ThePanelLeavesTheOpenSetAtOnceAndClosesAtTheEnd) {
  const HideCase& c = GetParam();
  PanelA* panel = manager->OpenPanel<PanelA>();
  // The manager drops the panel from its open set within this call, but the object stays active
  // and Close comes between frame 15 and frame 40.
  manager->ClosePanel<PanelA>(*c.mode, kDuration);
  EXPECT_FALSE(manager->IsActionPanel<PanelA>());
  EXPECT_EQ(panel->closes, 0);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  Frames(kHalfway);
  EXPECT_EQ(panel->closes, 0);
  Frames(kPastEnd - kHalfway);
  EXPECT_EQ(panel->closes, 1);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  // The end pose stays on the inactive panel, e.g. (0, -600) after CententToDown; nothing moves it
  // back to rest.
  ExpectLook(Rect(*panel), c.end, "after the hide");
  // Still the manager's hidden instance.
  EXPECT_EQ(manager->FindInstance(typeid(PanelA)), panel);
}

TEST_P(HideModeTest, TheNodeFormSwitchesTheNodeOffAtTheEnd) {
  const HideCase& c = GetParam();
  PanelA* panel = manager->OpenPanel<PanelA>();
  Engine::RectTransform& node = Rect(*panel->gameObject()->FindChild("Node")->transform());
  c.mode->Hide(node, kDuration);
  EXPECT_TRUE(node.gameObject()->activeSelf());
  Frames(kPastEnd);
  EXPECT_FALSE(node.gameObject()->activeSelf());
  Look end = c.end;
  // For FadeToZero this turns the panel form's expected 1 into 0; the other rows have -1 in both
  // places.
  end.alpha = c.nodeAlpha;
  ExpectLook(node, end, "after the hide");
  EXPECT_EQ(panel->closes, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, HideModeTest,
                         ::testing::Values(HideCase{"CententToDown", &kHideDown, {{0, -1}, 1, -1}, -1},
                                           HideCase{"CententToUp", &kHideUp, {{0, 1}, 1, -1}, -1},
                                           HideCase{"CententToLeft", &kHideLeft, {{-1, 0}, 1, -1}, -1},
                                           HideCase{"CententToRight", &kHideRight, {{1, 0}, 1, -1}, -1},
                                           // The panel gets its opacity back; a node keeps 0.
                                           HideCase{"FadeToZero", &kHideFade, {{0, 0}, 1, 1}, 0},
                                           HideCase{"SzieToZero", &kHideSize, {{0, 0}, 0, -1}, -1}),
                         TestSupport::ByName());

// No frames are run here, so a mode that waited for its 5 s would fail these checks.
TEST_F(TransitionTest, TheDefaultModesActAtOnceAndIgnoreTheDuration) {
  PanelA* panel = manager->GetPanel<PanelA>();
  UIShow_Default().Show(*panel, 5);
  EXPECT_EQ(panel->opens, 1);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  UIHide_Default().Hide(*panel, 5);
  EXPECT_EQ(panel->closes, 1);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  Engine::Transform& node = *panel->gameObject()->FindChild("Node")->transform();
  UIHide_Default().Hide(node, 5);
  EXPECT_FALSE(node.gameObject()->activeSelf());
  UIShow_Default().Show(node, 5);
  EXPECT_TRUE(node.gameObject()->activeSelf());
  EXPECT_EQ(Engine::Tweens::TotalPlaying(), 0);
}

TEST_F(TransitionTest, APanelMadeByTheShowingOpenIsSeenDuringItsAnimation) {
  // No GetPanel comes first, so this call makes the instance itself. Unlike a panel that already
  // existed and was hidden, it is active while the show runs, though Open still waits for the end.
  PanelA* panel = manager->OpenPanel<PanelA>(kShowSize, kDuration);
  EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
  EXPECT_EQ(panel->opens, 0);
  Frames(kHalfway);
  float scale = panel->transform()->localScale().x;
  // Only the range is checked, so the test does not depend on the easing curve.
  EXPECT_GT(scale, 0.0f);
  EXPECT_LT(scale, 1.0f);
  Frames(kPastEnd - kHalfway);
  EXPECT_EQ(panel->opens, 1);
}

TEST_F(TransitionTest, TheFadeAddsAGroupOnceAndReusesIt) {
  PanelA* panel = manager->GetPanel<PanelA>();
  ASSERT_EQ(panel->GetComponent<Engine::CanvasGroup>(), nullptr);
  manager->OpenPanel<PanelA>(kShowFade, kDuration);
  Frames(kPastEnd);
  manager->ClosePanel<PanelA>();
  // The second fade finds the group left by the first; adding another would make the count below
  // 2.
  manager->OpenPanel<PanelA>(kShowFade, kDuration);
  EXPECT_EQ(panel->gameObject()->GetComponents<Engine::CanvasGroup>().size(), 1u);
  Frames(kPastEnd);
  EXPECT_EQ(panel->opens, 2);
  EXPECT_FLOAT_EQ(panel->GetComponent<Engine::CanvasGroup>()->alpha, 1.0f);
}

TEST_F(TransitionTest, AFadeInDuringAFadeOutEndsOpenAndOpaque) {
  PanelA* panel = manager->OpenPanel<PanelA>(kShowFade, kDuration);
  Frames(kPastEnd);
  manager->ClosePanel<PanelA>(kHideFade, kDuration);
  // 12 of the 30 fade-out frames, so 18 are still to come when the new show starts.
  Frames(12);
  manager->OpenPanel<PanelA>(kShowFade, kDuration);
  // The new fade starts from 0, not from the partly faded value the hide had reached.
  EXPECT_FLOAT_EQ(panel->GetComponent<Engine::CanvasGroup>()->alpha, 0.0f);
  // 52 frames cover the show's 30 and the hide's remaining 18, so whichever ends last has left its
  // mark.
  Frames(kPastEnd + 12);
  EXPECT_TRUE(manager->IsActionPanel<PanelA>());
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(panel->GetComponent<Engine::CanvasGroup>()->alpha, 1.0f);
  // The interrupted hide still counts one Close, yet the panel must end up open after its second
  // Open.
  EXPECT_EQ(panel->closes, 1);
  EXPECT_EQ(panel->opens, 2);
}

TEST_F(TransitionTest, ASizeShowRestoresWhatASizeHideLeftBehind) {
  PanelA* panel = manager->OpenPanel<PanelA>();
  manager->ClosePanel<PanelA>(kHideSize, kDuration);
  Frames(kPastEnd);
  // The hide leaves scale 0 on the hidden panel, so a show that merely switched it on would
  // display nothing.
  EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 0.0f);
  manager->OpenPanel<PanelA>(kShowSize, kDuration);
  Frames(kPastEnd);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 1.0f);
}

TEST_F(TransitionTest, APanelDestroyedDuringItsShowIsNeverOpened) {
  // A Ref tests false once its object is destroyed, which a raw pointer could not tell.
  Engine::Ref<PanelA> panel = manager->GetPanel<PanelA>();
  manager->OpenPanel<PanelA>(kShowFade, kDuration);
  Engine::Destroy(panel->gameObject());
  Frames(kPastEnd);
  EXPECT_FALSE(panel);
  // Read from the event list, because the panel's own counters are gone with it.
  EXPECT_EQ(Count("PanelA.Open"), 0);
}

}  // namespace
}  // namespace TestPanels
