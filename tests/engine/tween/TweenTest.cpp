/*
 * Checks the tween engine by stepping a fixed clock: a test makes nodes or plain variables, starts
 * tweens on them through Tweens, moves time on with Frames and compares what was written. At the
 * default step 30 frames make 0.5 s, so a frame count in a test stands for a length of time. The
 * tests go from end values and curves through loops, delays and callbacks to handles and changes
 * made from inside callbacks. Tweens live in state shared by the whole engine, so table tests
 * reset the runtime between cases. Callbacks capture test locals by reference, so those locals
 * must outlive the frames that run them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

// Tolerance for values summed up from many float time steps; the angle checks use a looser 1e-3.
constexpr float kTol = 1e-4f;

class TweenTest : public TestSupport::EngineTest {
 protected:
  // Sets a world position on a node that has no parent yet. The pointer is borrowed: the transform
  // belongs to its GameObject, so tests must not delete it or use it after a reset.
  static Transform* Node(const char* name = "Node", Vector3 at = {}) {
    Transform* t = GameObject::Create(name)->transform();
    t->SetPosition(at);
    return t;
  }
};

// Compares by component without stopping, so one failure still shows the other two axes. Failures
// are reported at these lines and not at the caller, which is why the table test adds a trace with
// the case name.
void ExpectVec(Vector3 actual, Vector3 expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// ---- end values ----

struct EndCase {
  const char* name;
  std::function<void(Transform*)> start;
  std::function<void(Transform*)> check;
};

// The parent sits at (10, 10) and is turned by 90 degrees, so local (1, 1) becomes (-1, 1) and
// lands at world (9, 11). MoveX to 7 must therefore end at (7, 11, 0), while LocalMoveX to 5 ends
// at local (5, 1, 0). A tween that mixed up the two spaces, or wrote an axis it was not given,
// would miss these numbers.
TEST_F(TweenTest, EachKindReachesItsEndValueAfterItsDuration) {
  // Children of a moved, turned and scaled parent, so world and local values differ.
  const EndCase cases[] = {
      {"Move", [](Transform* t) { Tweens::Move(t, {1, 2, 3}, 0.5f); },
       [](Transform* t) { ExpectVec(t->position(), {1, 2, 3}); }},
      {"MoveX keeps y and z", [](Transform* t) { Tweens::MoveX(t, 7, 0.5f); },
       [](Transform* t) { ExpectVec(t->position(), {7, 11, 0}); }},
      {"MoveY", [](Transform* t) { Tweens::MoveY(t, -4, 0.5f); },
       [](Transform* t) { ExpectVec(t->position(), {9, -4, 0}); }},
      {"MoveZ", [](Transform* t) { Tweens::MoveZ(t, 2, 0.5f); },
       [](Transform* t) { ExpectVec(t->position(), {9, 11, 2}); }},
      {"LocalMove", [](Transform* t) { Tweens::LocalMove(t, {3, 4, 0}, 0.5f); },
       [](Transform* t) { ExpectVec(t->localPosition(), {3, 4, 0}); }},
      {"LocalMoveX", [](Transform* t) { Tweens::LocalMoveX(t, 5, 0.5f); },
       [](Transform* t) { ExpectVec(t->localPosition(), {5, 1, 0}); }},
      {"LocalMoveY", [](Transform* t) { Tweens::LocalMoveY(t, 5, 0.5f); },
       [](Transform* t) { ExpectVec(t->localPosition(), {1, 5, 0}); }},
      {"Scale by vector", [](Transform* t) { Tweens::Scale(t, {2, 3, 1}, 0.5f); },
       [](Transform* t) { ExpectVec(t->localScale(), {2, 3, 1}); }},
      {"Scale uniformly", [](Transform* t) { Tweens::Scale(t, 0.0f, 0.5f); },
       [](Transform* t) { ExpectVec(t->localScale(), {0, 0, 0}); }},
      {"ScaleX", [](Transform* t) { Tweens::ScaleX(t, 4, 0.5f); },
       [](Transform* t) { ExpectVec(t->localScale(), {4, 1, 1}); }},
      {"ScaleY", [](Transform* t) { Tweens::ScaleY(t, 4, 0.5f); },
       [](Transform* t) { ExpectVec(t->localScale(), {1, 4, 1}); }},
      {"Rotate", [](Transform* t) { Tweens::Rotate(t, 120, 0.5f); },
       [](Transform* t) { EXPECT_NEAR(Mathf::DeltaAngle(t->eulerZ(), 120), 0, 1e-3f); }},
      {"LocalRotate", [](Transform* t) { Tweens::LocalRotate(t, -45, 0.5f); },
       [](Transform* t) { EXPECT_NEAR(Mathf::DeltaAngle(t->localEulerZ(), -45), 0, 1e-3f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives the case an empty world. Without it a tween left over from an earlier case would be
    // counted by TotalPlaying below.
    Runtime::Reset();
    Transform* parent = Node("Parent", {10, 10, 0});
    parent->SetEulerZ(90);
    Transform* child = Node("Child");
    child->SetParent(parent, false);
    child->SetLocalPosition({1, 1, 0});  // world (9, 11, 0) under the turned parent
    c.start(child);
    // Exactly the 0.5 s duration, so the tween has to finish on the 30th frame and not one later.
    Frames(30);
    c.check(child);
    EXPECT_EQ(Tweens::TotalPlaying(), 0);
  }
}

// These tweens have no target object: they read and write through the two functions. The locals
// stay in scope until after the last frame, which keeps the captured references valid.
TEST_F(TweenTest, GetterSetterTweensReachTheirEndValues) {
  float f = 1;
  int counter = 0;
  Vector2 v2{0, 0};
  Vector3 v3{1, 1, 1};
  Color c = Color::white();
  Tweens::To([&] { return f; }, [&](float x) { f = x; }, 0.0f, 0.5f);
  Tweens::ToInt([&] { return counter; }, [&](int x) { counter = x; }, 250, 0.5f);
  Tweens::To([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2{3, -2}, 0.5f);
  Tweens::To([&] { return v3; }, [&](Vector3 x) { v3 = x; }, Vector3{0, 2, 4}, 0.5f);
  Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color{0, 0.5f, 1, 0}, 0.5f);
  Frames(30);
  EXPECT_FLOAT_EQ(f, 0);
  EXPECT_EQ(counter, 250);
  EXPECT_FLOAT_EQ(v2.x, 3);
  EXPECT_FLOAT_EQ(v2.y, -2);
  ExpectVec(v3, {0, 2, 4});
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  EXPECT_FLOAT_EQ(c.b, 1);
  EXPECT_FLOAT_EQ(c.a, 0);
}

// Runs from 0 to 3 over 60 frames, so many frames write a value already seen. The check therefore
// allows equal neighbours but no step backwards, and the last write must be exactly 3.
TEST_F(TweenTest, WholeNumberTweensOnlyEverWriteWholeNumbersOnTheWay) {
  std::vector<int> seen;
  int n = 0;
  Tweens::ToInt([&] { return n; }, [&](int x) { n = x; seen.push_back(x); }, 3, 1.0f);
  Frames(60);
  // Stops the test here if nothing was written, since back() on an empty vector is undefined.
  ASSERT_FALSE(seen.empty());
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_EQ(seen.back(), 3);
}

// OutQuad is 1 - (1 - t)^2. At t = 0.5 that gives 0.75, so a move from 0 to 4 stands at 3 after 15
// of its 30 frames.
TEST_F(TweenTest, TheDefaultCurveIsOutQuadOnScaledTime) {
  Transform* t = Node();
  Tweens::MoveX(t, 4, 0.5f);
  Frames(15);  // half the time: OutQuad is at 0.75
  EXPECT_NEAR(t->position().x, 3.0f, kTol);
  Frames(15);
  EXPECT_NEAR(t->position().x, 4.0f, kTol);
}

TEST_F(TweenTest, TheChosenEaseShapesTheWay) {
  Transform* a = Node("A");
  Transform* b = Node("B");
  Tweens::MoveX(a, 4, 0.5f).SetEase(Ease::Linear);
  Tweens::MoveX(b, 4, 0.5f).SetEase(Ease::OutBack);
  Frames(15);
  EXPECT_NEAR(a->position().x, 2.0f, kTol);
  // Frame 24 of 30, which is 0.8 of the time: late enough for OutBack to be beyond 4, early enough
  // for it not to have come back.
  Frames(9);  // OutBack overshoots the end before it settles
  EXPECT_GT(b->position().x, 4.0f);
  Frames(6);
  EXPECT_NEAR(b->position().x, 4.0f, kTol);
}

// A length of 0 makes this the strictest case: even a tween that ends at once must leave the value
// at 1 until a frame runs.
TEST_F(TweenTest, MakingATweenChangesNothingUntilTheTweenUpdate) {
  Transform* t = Node("N", {1, 0, 0});
  Tweens::MoveX(t, 5, 0.0f);
  EXPECT_FLOAT_EQ(t->position().x, 1);
  Frames(1);
  EXPECT_FLOAT_EQ(t->position().x, 5);
}

// The end value is compared exactly, so it has to be written as given and not as a rounded sum.
// The further frames show that OnComplete is not run a second time.
TEST_F(TweenTest, AZeroLengthTweenCompletesOnItsFirstUpdate) {
  float alpha = 1;
  int completed = 0;
  Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.0f).OnComplete([&] { ++completed; });
  Frames(1);
  EXPECT_EQ(alpha, 0);
  EXPECT_EQ(completed, 1);
  Frames(3);
  EXPECT_EQ(completed, 1);
}

// From turns the tween round: x is set to 10 inside the call, before a frame runs, and the old
// value 2 becomes the goal. Half the time on OutQuad gives 10 + (2 - 10) * 0.75 = 4.
TEST_F(TweenTest, FromJumpsToTheGivenValueAtOnceAndReturns) {
  Transform* t = Node("N", {2, 0, 0});
  Tweens::MoveX(t, 10, 0.5f).From();
  EXPECT_FLOAT_EQ(t->position().x, 10);
  Frames(15);
  EXPECT_NEAR(t->position().x, 10 + (2 - 10) * 0.75f, kTol);
  Frames(15);
  EXPECT_NEAR(t->position().x, 2, kTol);
}

// The given value is an offset: x ends at 3 + 2 = 5 and the scale at 1 + 1 = 2. The 0 in the scale
// offset leaves z at 1.
TEST_F(TweenTest, RelativeTweensAddToTheStartValue) {
  Transform* t = Node("N", {3, 1, 0});
  Tweens::MoveX(t, 2, 0.5f).SetRelative();
  Tweens::Scale(t, Vector3{1, 1, 0}, 0.5f).SetRelative();
  Frames(30);
  ExpectVec(t->position(), {5, 1, 0});
  ExpectVec(t->localScale(), {2, 2, 1});
}

// From 350 to 10 the short way is +20 degrees, so half-way is 360, the same as 0; the long way
// would pass 180 instead. The relative turn keeps its full 360 degrees, although start and end
// look alike, and is at 90 after a quarter of its second. DeltaAngle wraps the difference, so
// 359.9999 and 0 compare as close.
TEST_F(TweenTest, RotationsTakeTheShortWayUnlessRelative) {
  Transform* a = Node("A");
  a->SetEulerZ(350);
  Tweens::Rotate(a, 10, 0.5f).SetEase(Ease::Linear);
  Transform* b = Node("B");
  Tweens::Rotate(b, 360, 1.0f).SetRelative().SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(a->eulerZ(), 0)), 0, 1e-3f);  // through 0, not 180
  EXPECT_NEAR(Mathf::DeltaAngle(b->eulerZ(), 90), 0, 1e-3f);
  Frames(30);
  EXPECT_NEAR(Mathf::DeltaAngle(a->eulerZ(), 10), 0, 1e-3f);
  EXPECT_NEAR(Mathf::DeltaAngle(b->eulerZ(), 270), 0, 1e-3f);  // a relative 360 is a full turn
}

// ---- loops ----

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  float atOneAndAHalfLoops;  // x after 45 frames of 0.5 s loops, OutQuad
  float atEnd;
};

// One loop is 30 frames. Half-way into the second loop Incremental has the 4 of the first loop
// plus 3, so 7, and ends at 3 * 4 = 12. Yoyo ends at 0 after two loops but at 4 after three, as an
// odd count finishes on a forward run.
TEST_F(TweenTest, LoopsRestartYoyoOrAddUp) {
  const LoopCase cases[] = {
      {"Restart", 3, LoopType::Restart, 3.0f, 4.0f},
      {"Yoyo", 2, LoopType::Yoyo, 3.0f, 0.0f},  // back half-way in time: OutQuad played in reverse
      {"Yoyo odd", 3, LoopType::Yoyo, 3.0f, 4.0f},
      {"Incremental", 3, LoopType::Incremental, 7.0f, 12.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    Transform* t = Node();
    int completed = 0;
    Tweens::MoveX(t, 4, 0.5f).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    Frames(30);
    // Frame 30 is the border between two loops and already shows the start of the second. That is
    // 0 for Restart; for Yoyo and Incremental the second loop begins where the first ended, at 4.
    EXPECT_NEAR(t->position().x, c.type == LoopType::Restart ? 0.0f : 4.0f, kTol);
    Frames(15);
    EXPECT_NEAR(t->position().x, c.atOneAndAHalfLoops, kTol);
    // With the 45 frames already run this stops one frame before the end. Three loops take 44 more
    // and reach 89 of 90; two loops take 14 more and reach 59 of 60.
    Frames(30 * c.loops - 46);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_NEAR(t->position().x, c.atEnd, kTol);
    EXPECT_EQ(completed, 1);
    Frames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(t->position().x, c.atEnd, kTol);
  }
}

// One way takes 0.8 s, or 48 frames, so a round trip is 96 frames and the 600 frames hold more
// than six of them. That is enough for the loop to see both ends of the range.
TEST_F(TweenTest, EndlessLoopsKeepGoingAndIgnoreComplete) {
  Transform* t = Node();
  int completed = 0;
  TweenHandle h = Tweens::Scale(t, 1.1f, 0.8f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
  // Both begin outside the range on the wrong side, so the first frame replaces them.
  float lowest = 10, highest = 0;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    lowest = std::min(lowest, t->localScale().x);
    highest = std::max(highest, t->localScale().x);
  }
  EXPECT_TRUE(h.IsPlaying());
  EXPECT_NEAR(lowest, 1.0f, 0.01f);
  EXPECT_NEAR(highest, 1.1f, 0.01f);
  // An endless tween has no last value to jump to, so Complete leaves it active and OnComplete
  // stays unused.
  h.Complete();
  Frames(1);
  EXPECT_TRUE(h.IsActive());
  h.Kill(true);  // nothing to complete: it just ends
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(completed, 0);
}

// One step of 1/3 s is longer than the 0.3 s of the three loops together. None of them may be
// lost: x has to gain 1 three times, yet OnComplete runs once.
TEST_F(TweenTest, ABigFrameCanCrossSeveralLoops) {
  Transform* t = Node();
  int completed = 0;
  Tweens::MoveX(t, 1, 0.1f).SetLoops(3, LoopType::Incremental).OnComplete([&] { ++completed; });
  Frames(1, 1.0f / 3.0f);  // longer than all three loops
  EXPECT_NEAR(t->position().x, 3, kTol);
  EXPECT_EQ(completed, 1);
}

// ---- delays and time ----

TEST_F(TweenTest, ADelayHoldsTheStartAndTheStartValueIsTakenWhenItEnds) {
  Transform* t = Node();
  int started = 0;
  Tweens::MoveX(t, 4, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++started; });
  Frames(20);
  EXPECT_EQ(started, 0);
  t->SetPosition({2, 0, 0});  // moved by someone else while the tween waits
  Frames(10);
  // Frame 30 ends the delay exactly: OnStart has run, but no tween time has passed, so x is still
  // the 2 set from outside.
  EXPECT_EQ(started, 1);
  EXPECT_NEAR(t->position().x, 2, kTol);
  Frames(15);
  EXPECT_NEAR(t->position().x, 3, kTol);  // half-way from where it was when the delay ended
  Frames(15);
  EXPECT_NEAR(t->position().x, 4, kTol);
  EXPECT_EQ(started, 1);
}

// The time scale is changed after both tweens were made, so it has to act on tweens already under
// way. At half speed 30 frames are half of the 0.5 s tween, and OutQuad puts 0.75 * 4 = 3 there.
TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeIsStopped) {
  Transform* scaled = Node("Scaled");
  Transform* real = Node("Real");
  Tweens::MoveX(scaled, 4, 0.5f);
  Tweens::MoveX(real, 4, 0.5f).SetUpdate(true);
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_FLOAT_EQ(scaled->position().x, 0);
  EXPECT_NEAR(real->position().x, 4, kTol);
  Time::SetTimeScale(0.5f);
  Frames(30);
  EXPECT_NEAR(scaled->position().x, 3, kTol);  // 0.25 s of game time
}

// ---- callbacks, kill, complete ----

TEST_F(TweenTest, CallbacksRunInOrderAndOnCompleteOnce) {
  Transform* t = Node();
  std::vector<std::string> calls;
  int updates = 0;
  Tweens::MoveX(t, 1, 0.25f)
      .OnStart([&] { calls.push_back("start"); })
      .OnUpdate([&] { ++updates; })
      .OnComplete([&] { calls.push_back("complete"); })
      .OnKill([&] { calls.push_back("kill"); });
  Frames(40);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete", "kill"}));
  // 0.25 s is 15 frames with one update each, the finishing frame included; the 25 frames after it
  // add none.
  EXPECT_EQ(updates, 15);
}

// The jump and both callbacks happen inside Kill itself, as no frame runs before the checks. The
// 60 frames afterwards would show a second completion.
TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsOnComplete) {
  Transform* t = Node();
  int completed = 0, killed = 0;
  TweenHandle h = Tweens::MoveX(t, 4, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  Frames(10);
  h.Kill(true);
  EXPECT_FLOAT_EQ(t->position().x, 4);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);
  Frames(60);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(h.IsActive());
}

// A plain Kill still runs OnKill, but neither moves the value to its end nor runs OnComplete.
TEST_F(TweenTest, KillLeavesTheValueWhereItIs) {
  Transform* t = Node();
  int completed = 0, killed = 0;
  TweenHandle h = Tweens::MoveX(t, 4, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  Frames(10);
  float x = t->position().x;
  h.Kill();
  Frames(60);
  EXPECT_FLOAT_EQ(t->position().x, x);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);
}

// Complete goes to the end of the last loop and not to the tween's end value: after an even number
// of yoyo loops that is the start scale 1 and not 2.
TEST_F(TweenTest, CompleteOfAYoyoEndsBackAtTheStart) {
  Transform* t = Node();
  int completed = 0;
  TweenHandle h = Tweens::Scale(t, 2.0f, 0.5f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completed; });
  Frames(10);
  h.Complete();
  ExpectVec(t->localScale(), {1, 1, 1});
  EXPECT_EQ(completed, 1);
}

// Kill by target returns how many tweens it ended, here the move and the scale of a. A target is
// matched by its own pointer, so the GameObject does not stand for its transform.
TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweens) {
  Transform* a = Node("A");
  Transform* b = Node("B");
  int aCompleted = 0;
  Tweens::MoveX(a, 4, 1.0f).OnComplete([&] { ++aCompleted; });
  Tweens::Scale(a, 2.0f, 1.0f);
  Tweens::MoveX(b, 4, 1.0f);
  Frames(10);
  EXPECT_TRUE(Tweens::IsTweening(a));
  EXPECT_EQ(Tweens::Kill(a), 2);
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_TRUE(Tweens::IsTweening(b));
  EXPECT_FALSE(Tweens::IsTweening(a->gameObject()));  // the object is not the transform
  float ax = a->position().x;
  Frames(60);
  EXPECT_FLOAT_EQ(a->position().x, ax);
  EXPECT_EQ(aCompleted, 0);
  EXPECT_NEAR(b->position().x, 4, kTol);
}

TEST_F(TweenTest, KillByTargetWithCompleteFinishesThem) {
  Transform* a = Node("A");
  int completed = 0;
  Tweens::MoveX(a, 4, 1.0f).OnComplete([&] { ++completed; });
  Tweens::Scale(a, 2.0f, 1.0f).OnComplete([&] { ++completed; });
  Frames(10);
  EXPECT_EQ(Tweens::Kill(a, true), 2);
  EXPECT_FLOAT_EQ(a->position().x, 4);
  ExpectVec(a->localScale(), {2, 2, 2});
  EXPECT_EQ(completed, 2);
}

// No frame has run yet when Kill is called, so a tween must count and be found by its target from
// the moment it is made.
TEST_F(TweenTest, KillByTargetReachesTweensMadeThisFrame) {
  Transform* a = Node("A");
  Tweens::MoveX(a, 4, 1.0f);
  EXPECT_EQ(Tweens::TotalPlaying(), 1);
  EXPECT_EQ(Tweens::Kill(a), 1);
  Frames(5);
  EXPECT_FLOAT_EQ(a->position().x, 0);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweenWithoutCallbacks) {
  GameObject* go = GameObject::Create("Gone");
  int calls = 0;
  Tweens::MoveX(go->transform(), 4, 0.5f)
      .OnUpdate([&] { ++calls; })
      .OnComplete([&] { ++calls; })
      .OnKill([&] { ++calls; });
  float alpha = 1;
  // The getter and setter know nothing of the object. Passing go as the target is what ties this
  // tween to its lifetime.
  Tweens::Fade(go, [&] { return alpha; }, [&](float a) { alpha = a; }, 0, 0.5f).OnComplete([&] { ++calls; });
  Frames(5);
  Destroy(go);
  Frames(1);  // the object goes at the end of this frame
  // Counted only after the frame in which the object goes, because the tweens may still update
  // during it. From here on nothing may run, OnKill included.
  int before = calls;
  float alphaBefore = alpha;
  Frames(60);
  EXPECT_EQ(calls, before);
  EXPECT_FLOAT_EQ(alpha, alphaBefore);
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

// The call still returns a tween that can be chained, so callers need no null check before
// OnComplete. It ends without running that callback.
TEST_F(TweenTest, ANullTransformGivesATweenThatQuietlyEnds) {
  int calls = 0;
  Tweens::MoveX(nullptr, 4, 0.5f).OnComplete([&] { ++calls; });
  Frames(40);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(TweenTest, AMissingSetterIsReportedAndTheTweenDropped) {
  // Made before the tween, so the message is caught whether it is logged at creation or at the
  // first update.
  TestSupport::LogCapture log;
  float x = 0;
  Tweens::To([&] { return x; }, nullptr, 1.0f, 0.5f);
  Frames(40);
  EXPECT_TRUE(log.Contains("without a getter or a setter"));
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

// A paused tween is left out of TotalPlaying but keeps its place: 15 frames to x = 2, 30 frames
// held, then the remaining 15 to 4.
TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  Transform* t = Node();
  TweenHandle h = Tweens::MoveX(t, 4, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  h.Pause();
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
  Frames(30);
  EXPECT_NEAR(t->position().x, 2, kTol);
  h.Play();
  Frames(15);
  EXPECT_NEAR(t->position().x, 4, kTol);
}

TEST_F(TweenTest, RestartGoesBackToTheStartAndGotoJumps) {
  Transform* t = Node();
  int completed = 0;
  TweenHandle h = Tweens::MoveX(t, 4, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Frames(30);
  h.Restart();
  // Restart writes the start value at once, without waiting for a frame.
  EXPECT_FLOAT_EQ(t->position().x, 0);
  Frames(15);
  EXPECT_NEAR(t->position().x, 1, kTol);
  h.Goto(0.75f);  // and pauses there
  EXPECT_NEAR(t->position().x, 3, kTol);
  Frames(10);
  EXPECT_NEAR(t->position().x, 3, kTol);
  // Going to the full length with true completes the tween inside the call: OnComplete has run and
  // the handle is empty before another frame.
  h.Goto(1.0f, true);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(h.IsActive());
}

// ---- handles ----

TEST_F(TweenTest, AHandleGoesEmptyWhenItsTweenEndsAndNeverReachesTheNextUser) {
  Transform* t = Node();
  TweenHandle old = Tweens::MoveX(t, 1, 0.1f);
  Frames(10);
  EXPECT_FALSE(old);
  // The next tween reuses the pooled object; the old handle must not reach it.
  TweenHandle fresh = Tweens::MoveY(t, 1, 1.0f);
  // Both calls on the empty handle must do nothing; if they went by the pooled object they would
  // stop fresh instead.
  old.Kill();
  old.Pause();
  EXPECT_TRUE(fresh.IsPlaying());
  Frames(60);
  EXPECT_NEAR(t->position().y, 1, kTol);
}

// The tween made after the reset may take the place the first one had. The old handle must stay
// empty all the same, and its Kill must leave the new tween counted as playing.
TEST_F(TweenTest, AHandleFromBeforeAResetIsEmpty) {
  TweenHandle h = Tweens::MoveX(Node(), 1, 10.0f);
  Frames(1);
  ASSERT_TRUE(h);
  Runtime::Reset();
  Tweens::MoveX(Node(), 1, 10.0f);
  Frames(1);
  EXPECT_FALSE(h);
  h.Kill();
  EXPECT_EQ(Tweens::TotalPlaying(), 1);
}

// ---- safety of changes made from callbacks ----

TEST_F(TweenTest, ACallbackMayKillAnyTween) {
  Transform* a = Node("A");
  Transform* b = Node("B");
  Transform* c = Node("C");
  TweenHandle hb = Tweens::MoveX(b, 4, 1.0f);
  TweenHandle hc;
  // a ends first and kills b (updated after it this frame) and itself again.
  TweenHandle ha;
  // The handle is declared empty first and filled here because the callback captures it by
  // reference; it is read only when the tween completes.
  ha = Tweens::MoveX(a, 1, 0.1f).OnComplete([&] {
    hb.Kill();
    // Asks to complete a tween that is completing already. If that ran OnComplete again, the
    // callback would call itself without end.
    ha.Kill(true);
    Tweens::Kill(c);
  });
  hc = Tweens::MoveX(c, 4, 1.0f);
  Frames(6);
  // Read right after the sixth frame, in which a ends at 0.1 s; b and c must not move from here
  // on.
  float bx = b->position().x;
  float cx = c->position().x;
  Frames(30);
  EXPECT_FLOAT_EQ(b->position().x, bx);
  EXPECT_FLOAT_EQ(c->position().x, cx);
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(TweenTest, ATweenMayKillItselfFromItsUpdate) {
  Transform* t = Node();
  int updates = 0, completed = 0;
  TweenHandle h;
  h = Tweens::MoveX(t, 4, 1.0f).OnUpdate([&] {
    // Kills the tween during its third update, well before its 60 frames are over. The remaining
    // frames would show a fourth update or a late OnComplete.
    if (++updates == 3) h.Kill();
  }).OnComplete([&] { ++completed; });
  Frames(90);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(completed, 0);
}

// Tween number 5 ends first and its callback completes the others, whose callbacks call KillAll
// again while the first call is still at work. A total of 20 means that no tween was completed
// twice or missed.
TEST_F(TweenTest, KillAllFromACallbackIsSafe) {
  std::vector<Transform*> nodes;
  for (int i = 0; i < 20; ++i) nodes.push_back(Node());
  int completed = 0;
  for (size_t i = 0; i < nodes.size(); ++i)
    Tweens::MoveX(nodes[i], 4, i == 5 ? 0.1f : 1.0f).OnComplete([&] {
      ++completed;
      Tweens::KillAll(true);
    });
  Frames(10);
  EXPECT_EQ(completed, 20);  // the first, then the other 19 completed by it
  for (auto* n : nodes) EXPECT_FLOAT_EQ(n->position().x, 4);
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

// The tween on b is active at once but does not move in the frame that made it. It gets its full
// time from the next frame, so 15 frames later it is half-way, at 0.75 * 4 = 3.
TEST_F(TweenTest, ATweenMadeInACallbackStartsInTheNextUpdate) {
  Transform* a = Node("A");
  Transform* b = Node("B");
  Tweens::MoveX(a, 1, 0.0f).OnComplete([&] { Tweens::MoveX(b, 4, 0.5f); });
  Frames(1);
  EXPECT_FLOAT_EQ(b->position().x, 0);
  EXPECT_TRUE(Tweens::IsTweening(b));
  Frames(15);
  EXPECT_NEAR(b->position().x, 3, kTol);
}

TEST_F(TweenTest, ACallbackMayChainTheNextTweenOnTheSameTarget) {
  Transform* t = Node();
  bool done = false;
  Tweens::Scale(t, 1.1f, 0.3f).OnComplete([&] {
    // Runs while the first tween is still completing. It must not run this callback again, nor end
    // the tween made on the next line.
    Tweens::Kill(t);  // what a chain usually does first
    Tweens::Scale(t, 1.0f, 0.3f).OnComplete([&] { done = true; });
  });
  Frames(30);  // 18 frames up, then 12 of the 18 down
  EXPECT_FALSE(done);
  Frames(6);
  EXPECT_TRUE(done);
  ExpectVec(t->localScale(), {1, 1, 1});
}

// The exception must not leave the engine's update or keep the tween alive. Either would show as a
// failed test, a second call or a tween still playing.
TEST_F(TweenTest, AThrowingCallbackIsReportedOnceAndTheTweenStillEnds) {
  TestSupport::LogCapture log;
  Transform* t = Node();
  int completed = 0;
  Tweens::MoveX(t, 4, 0.1f).OnComplete([&] {
    ++completed;
    throw std::runtime_error("broken callback");
  });
  Frames(30);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(log.Contains("broken callback"));
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(TweenTest, ASetterThatThrowsIsReportedOnceAndItsTweenDropped) {
  TestSupport::LogCapture log;
  float x = 0;
  Tweens::To([&] { return x; }, [](float) { throw std::runtime_error("bad setter"); }, 1.0f, 1.0f);
  Frames(30);
  // Counts the log lines that hold the message. A tween kept after its failure would add one in
  // each of the 30 frames.
  int reports = 0;
  for (auto& line : log.lines) reports += line.find("bad setter") != std::string::npos;
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

// The update callback replaces itself while it is running, so the running function must survive
// until it returns. The new one takes over in the next frame, which gives 1, 2, 2 over three
// frames. The raw pointer is good only while the tween lives, and the endless loops ensure that.
TEST_F(TweenTest, ACallbackMayReplaceItself) {
  Transform* t = Node();
  std::vector<int> calls;
  Tween* self = nullptr;
  Tween& tween = Tweens::MoveX(t, 4, 1.0f).SetLoops(-1);
  self = &tween;
  tween.OnUpdate([&] {
    calls.push_back(1);
    self->OnUpdate([&] { calls.push_back(2); });
  });
  Frames(3);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

}  // namespace
