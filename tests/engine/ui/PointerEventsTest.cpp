/*
 * Drives simulated fingers and a mouse over small canvases and checks who receives the pointer
 * events and what state the buttons end up in. A test builds its widgets with the UiTest helpers,
 * runs a frame, then feeds input through Down, Move and Up or straight into the Input queue.
 * Results are read from click counters, from the button's own state and tint, or from the event
 * log of a Probe placed on an object. The pointer id ties a press to its release: the finger tests
 * use ids from 0 up, the mouse test uses -1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UIEventSystem.h"
#include "UiFixture.h"

using namespace Engine;
using UiTestSupport::UiTest;

namespace {

// Writes down the pointer events it gets, with the pointer id.
class Probe : public Behaviour,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IPointerClickHandler {
 public:
  void OnPointerDown(PointerEventData& d) override { Add("down", d); }
  void OnPointerUp(PointerEventData& d) override { Add("up", d); }
  void OnPointerEnter(PointerEventData& d) override { Add("enter", d); }
  void OnPointerExit(PointerEventData& d) override { Add("exit", d); }
  void OnPointerClick(PointerEventData& d) override { Add("click", d); }
  std::vector<std::string> events;

 private:
  // The id is appended straight to the word, so a press by pointer 3 is logged as "down3". Tests
  // compare the whole list, which checks order and duplicates as well as content.
  void Add(const char* what, const PointerEventData& d) { events.push_back(std::string(what) + std::to_string(d.pointerId)); }
};

using PointerEventsTest = UiTest;

TEST_F(PointerEventsTest, TwoFingersHoldTwoButtonsAtOnce) {
  Canvas* canvas = MakeCanvas();
  int leftClicks = 0, rightClicks = 0;
  // Each button is 300 wide and they are centred at x -600 and 600, so they cover -750 to -450 and
  // 450 to 750 and neither finger can touch both.
  Button* left = MakeButton("Brake", canvas->transform(), {-600, -300}, {300, 300}, &leftClicks);
  Button* right = MakeButton("Gas", canvas->transform(), {600, -300}, {300, 300}, &rightClicks);
  Frames(1);

  Down(0, Screen({-600, -300}));
  Down(1, Screen({600, -300}));
  EXPECT_TRUE(left->IsPressed());
  EXPECT_TRUE(right->IsPressed());

  Up(0, Screen({-600, -300}));
  EXPECT_FALSE(left->IsPressed());
  EXPECT_TRUE(right->IsPressed()) << "lifting one finger must not release the other button";
  // The click is counted on release, and only for the button whose own finger went up.
  EXPECT_EQ(leftClicks, 1);
  EXPECT_EQ(rightClicks, 0);
  Up(1, Screen({600, -300}));
  EXPECT_EQ(rightClicks, 1);
  EXPECT_FALSE(right->isPointerInside()) << "a lifted finger hovers nothing";
}

TEST_F(PointerEventsTest, SlidingOffAButtonEndsItsHoldWithoutAClick) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  Button* button = MakeButton("Pedal", canvas->transform(), {0, 0}, {200, 200}, &clicks);
  // The probe shares the button's object, so both receive the same events and the log can be
  // compared with the button's state.
  Probe* probe = button->gameObject()->AddComponent<Probe>();
  Frames(1);

  Down(3, Screen({0, 0}));
  EXPECT_TRUE(button->IsPressed());
  // The button is 200 by 200 around the origin and reaches 100 each way: (50, 50) is still inside,
  // (400, 0) is not.
  Move(3, Screen({50, 50}));  // still on it
  EXPECT_TRUE(button->IsPressed());
  Move(3, Screen({400, 0}));  // off
  EXPECT_FALSE(button->IsPressed());
  // A finger has no hover before it touches, so its enter arrives together with the press and
  // ahead of it.
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enter3", "down3", "exit3"}));
  Up(3, Screen({400, 0}));
  EXPECT_EQ(clicks, 0);
  // The press ends where the finger lifts; no click, no second exit.
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enter3", "down3", "exit3", "up3"}));
}

TEST_F(PointerEventsTest, EventsGoToTheFirstHandlerUpTheParentChain) {
  Canvas* canvas = MakeCanvas();
  auto* holder = MakeRect("Holder", canvas->transform(), {0, 0}, {400, 400});
  Probe* probe = holder->gameObject()->AddComponent<Probe>();
  // The icon reaches 50 units from the centre and the holder 200. A touch at (10, 10) hits the
  // icon and climbs to the holder; one at (150, 150) is inside the holder's rect but misses the
  // icon.
  MakeImage("Icon", holder, {0, 0}, {100, 100});  // the hit graphic, no handlers of its own
  Frames(1);
  Down(0, Screen({10, 10}));
  Up(0, Screen({10, 10}));
  // The click follows the up, and the exit comes last because the lifted finger no longer hovers
  // anything.
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enter0", "down0", "up0", "click0", "exit0"}));
  // Outside the icon nothing is hit: the holder has no graphic.
  probe->events.clear();
  Down(0, Screen({150, 150}));
  Up(0, Screen({150, 150}));
  EXPECT_TRUE(probe->events.empty());
}

TEST_F(PointerEventsTest, OnlyTheTopOfOverlappingButtonsIsClicked) {
  Canvas* canvas = MakeCanvas();
  int below = 0, above = 0;
  MakeButton("Below", canvas->transform(), {0, 0}, {300, 300}, &below);
  // Created later, so it lies over its sibling. It covers x -50 to 250 and the lower one -150 to
  // 150: x = 100 is in both, x = -100 only in the lower.
  Button* top = MakeButton("Above", canvas->transform(), {100, 0}, {300, 300}, &above);
  Frames(1);
  Down(-1, Screen({100, 0}));
  Up(-1, Screen({100, 0}));
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  // Outside the top button, the lower one is reached.
  Down(-1, Screen({-100, 0}));
  Up(-1, Screen({-100, 0}));
  EXPECT_EQ(below, 1);

  // A group that does not block raycasts lets clicks through to what is below.
  top->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Down(-1, Screen({100, 0}));
  Up(-1, Screen({100, 0}));
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 2);
}

TEST_F(PointerEventsTest, ALaterCanvasIsOnTopUnlessSortedBelow) {
  Canvas* first = MakeCanvas("First");
  Canvas* second = MakeCanvas("Second");
  int a = 0, b = 0;
  MakeButton("A", first->transform(), {0, 0}, {300, 300}, &a);
  MakeButton("B", second->transform(), {0, 0}, {300, 300}, &b);
  Frames(1);
  Down(0, Screen({0, 0}));
  Up(0, Screen({0, 0}));
  EXPECT_EQ(b, 1);
  // The second canvas keeps its default order, so 10 lifts the first above it: the next tap raises
  // a to 1 and leaves b at 1.
  first->sortingOrder = 10;
  Down(0, Screen({0, 0}));
  Up(0, Screen({0, 0}));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

TEST_F(PointerEventsTest, NonInteractableButtonsGetNoClick) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  Button* button = MakeButton("B", canvas->transform(), {0, 0}, {300, 300}, &clicks);
  button->SetInteractable(false);
  Frames(1);
  Down(0, Screen({0, 0}));
  Up(0, Screen({0, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);

  // The same through a canvas group above it; it still takes the hit, so nothing
  // below is clicked either.
  int belowClicks = 0;
  Button* below = MakeButton("Below", canvas->transform(), {0, 0}, {300, 300}, &belowClicks);
  // As the later sibling this button would be on top and take the tap itself; moving it first puts
  // it underneath.
  below->transform()->SetAsFirstSibling();
  // With the button's own flag restored, the group is the only thing left that can stop the click.
  button->SetInteractable(true);
  auto* group = button->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;
  Frames(1);
  Down(0, Screen({0, 0}));
  Up(0, Screen({0, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(belowClicks, 0);
  group->interactable = true;
  Down(0, Screen({0, 0}));
  Up(0, Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, ATapWithinOneFrameIsAClick) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  MakeButton("B", canvas->transform(), {0, 0}, {300, 300}, &clicks);
  Frames(1);
  // Both events are queued before a single frame runs, so the press and release have to be handled
  // in order within that frame.
  Input::QueuePointerDown(0, Screen({0, 0}));
  Input::QueuePointerUp(0, Screen({0, 0}));
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, TheMouseHighlightsWhatItHovers) {
  Canvas* canvas = MakeCanvas();
  Button* button = MakeButton("B", canvas->transform(), {0, 0}, {300, 300});
  // Without a fade the tint reaches its target at once and can be compared exactly after one
  // frame.
  button->colors.fadeDuration = 0;
  button->colors.highlightedColor = {0.5f, 0.5f, 0.5f, 1};
  auto* image = button->GetComponent<Image>();
  Frames(1);
  Input::QueueMouseMove(Screen({0, 0}));
  Frames(1);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted);
  EXPECT_EQ(image->tint(), Color(0.5f, 0.5f, 0.5f, 1));
  Down(-1, Screen({0, 0}));
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
  Up(-1, Screen({0, 0}));
  // The mouse stays over it after the click.
  EXPECT_TRUE(button->isPointerInside());
  Input::QueueMouseMove(Screen({500, 0}));
  Frames(1);
  EXPECT_FALSE(button->isPointerInside());
}

TEST_F(PointerEventsTest, ColourTintFadesOverRealTimeAndPressedScaleRestores) {
  Canvas* canvas = MakeCanvas();
  Button* button = MakeButton("B", canvas->transform(), {0, 0}, {300, 300});
  // Black as the target makes the red channel fall to 0, so a value strictly between 0 and 1 shows
  // a fade still under way.
  button->colors.pressedColor = {0, 0, 0, 1};
  button->colors.fadeDuration = 0.1f;
  button->pressedScale = 0.9f;
  auto* image = button->GetComponent<Image>();
  Frames(1);
  Down(0, Screen({0, 0}));
  // The scale jumps to its pressed value at once; only the colour is spread over fadeDuration.
  EXPECT_NEAR(button->transform()->localScale().x, 0.9f, 1e-6f);
  Frames(1);  // the fade has run a frame or two of 0.1 s
  EXPECT_GT(image->tint().r, 0.0f);
  EXPECT_LT(image->tint().r, 1.0f);
  Frames(6);
  EXPECT_EQ(image->tint(), Color(0, 0, 0, 1));
  Up(0, Screen({0, 0}));
  EXPECT_NEAR(button->transform()->localScale().x, 1.0f, 1e-6f);
}

TEST_F(PointerEventsTest, AButtonDisabledWhileHeldIsNotHeldWhenEnabledAgain) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  Button* button = MakeButton("B", canvas->transform(), {0, 0}, {300, 300}, &clicks);
  Frames(1);
  Down(0, Screen({0, 0}));
  ASSERT_TRUE(button->IsPressed());
  // The finger is never lifted here, so the hold has to be dropped by the deactivation and not by
  // an up event.
  button->gameObject()->SetActive(false);
  Frames(1);
  button->gameObject()->SetActive(true);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_FALSE(button->isPointerDown());
}

TEST_F(PointerEventsTest, IsPointerOverGameObjectSeesOnlyRaycastTargets) {
  Canvas* canvas = MakeCanvas();
  Image* image = MakeImage("Panel", canvas->transform(), {0, 0}, {300, 300});
  Frames(1);
  // The finger stays down, since a lifted one would be over nothing.
  Input::QueuePointerDown(2, Screen({0, 0}));
  Frames(1);
  EXPECT_TRUE(UIEventSystem::Get().IsPointerOverGameObject(2));
  // No frame runs before the next query, so the answer must follow the flag as it is now and not a
  // result kept from the last frame.
  image->raycastTarget = false;
  EXPECT_FALSE(UIEventSystem::Get().IsPointerOverGameObject(2));
}

}  // namespace
