/*
 * Checks when a coroutine resumes, what stops it and where its exceptions go. Each test puts a
 * Host on a new object, starts routines on it, advances time with Frames and reads what the
 * routines wrote through pointers to the test's locals. The first stretch of a routine runs inside
 * StartCoroutine, before any frame, so a routine that counts once per frame is one ahead of the
 * frames run. The locals must live as long as the routine may still resume.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

class Host : public Behaviour {};

using RoutineTest = TestSupport::EngineTest;

// The finish is noted in unscaled time, so a wait counted in game time shows up as longer when the
// clock is slowed.
Routine WaitThenMark(float seconds, bool* done, float* at) {
  co_await WaitForSeconds{seconds};
  *done = true;
  *at = Time::unscaledTime();
}

TEST_F(RoutineTest, WaitForSecondsFollowsTheTimeScale) {
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  Time::SetTimeScale(0.5f);
  bool done = false;
  float at = 0;
  host->StartCoroutine(WaitThenMark(1.0f, &done, &at));
  // At half speed 1 s of game time takes 120 frames. 119 fall just short, 121 are past it, and the
  // mark lands near 2 s.
  Frames(119);
  EXPECT_FALSE(done);
  Frames(2);
  EXPECT_TRUE(done);
  EXPECT_NEAR(at, 2.0f, 0.02f);
}

Routine Realtime(bool* done) {
  co_await WaitForSecondsRealtime{1.0f};
  *done = true;
}

TEST_F(RoutineTest, RealtimeWaitsIgnoreAFrozenClock) {
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  // Game time stands still at scale 0, so a wait counted in it would not end; 61 frames carry the
  // realtime wait past 1 s.
  Time::SetTimeScale(0);
  bool done = false;
  host->StartCoroutine(Realtime(&done));
  Frames(61);
  EXPECT_TRUE(done);
}

Routine ZeroWait(int* frameRan) {
  co_await WaitForSeconds{0};
  *frameRan = Time::frameCount();
}

TEST_F(RoutineTest, AZeroWaitResumesOnALaterFrame) {
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  Frames(1);
  int started = Time::frameCount();
  // No frame has this number, so -1 means that the routine is still waiting.
  int ran = -1;
  host->StartCoroutine(ZeroWait(&ran));
  EXPECT_EQ(ran, -1);
  Frames(1);
  EXPECT_EQ(ran, started + 1);
}

Routine Steps(std::vector<std::string>* log) {
  log->push_back("first");
  co_await NextFrame{};
  log->push_back("second");
  co_await WaitForEndOfFrame{};
  log->push_back("end-of-frame");
  // The fixed step of a frame is over by its end, so this wait resumes in the next frame.
  co_await WaitForFixedUpdate{};
  log->push_back("fixed");
  co_await WaitUntil{[] { return Time::frameCount() >= 10; }};
  log->push_back("until");
}

TEST_F(RoutineTest, EachWaitResumesAtItsPointOfTheFrame) {
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  std::vector<std::string> log;
  host->StartCoroutine(Steps(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));  // the first step runs at once
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "end-of-frame"}));
  Frames(1);
  EXPECT_EQ(log.back(), "fixed");
  // 1 + 1 + 7 makes 9 frames, one short of the condition in WaitUntil; the next frame meets it.
  Frames(7);
  EXPECT_EQ(log.back(), "fixed");
  Frames(1);
  EXPECT_EQ(log.back(), "until");
}

Routine Child(std::vector<std::string>* log) {
  co_await NextFrame{};
  log->push_back("child");
}

Routine Parent(std::vector<std::string>* log) {
  // Suspends this routine until Child has returned, including the frame that Child itself waits.
  co_await Child(log);
  log->push_back("parent");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItFirst) {
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  std::vector<std::string> log;
  host->StartCoroutine(Parent(&log));
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"child", "parent"}));
}

// Has no end of its own. After n frames ticks is n + 1, as the start counts too.
Routine Forever(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await NextFrame{};
  }
}

TEST_F(RoutineTest, RoutinesStopWithTheirObject) {
  auto* go = GameObject::Create("H");
  auto* host = go->AddComponent<Host>();
  int ticks = 0;
  host->StartCoroutine(Forever(&ticks));
  Frames(3);
  EXPECT_EQ(ticks, 4);
  go->SetActive(false);
  Frames(3);
  EXPECT_EQ(ticks, 4);
  go->SetActive(true);
  // A separate counter keeps the new run apart from the one started before the object was switched
  // off.
  int again = 0;
  host->StartCoroutine(Forever(&again));
  Destroy(go);
  // The object lives to the end of this frame, so the routine resumes once more.
  Frames(3);
  EXPECT_EQ(again, 2);
}

TEST_F(RoutineTest, StopCoroutineEndsOneRun) {
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  int a = 0, b = 0;
  Coroutine ca = host->StartCoroutine(Forever(&a));
  host->StartCoroutine(Forever(&b));
  // Stopped before the first frame, so a keeps only the 1 from its start while b reaches 1 + 2.
  host->StopCoroutine(ca);
  Frames(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
}

Routine ThrowAfter(int frames, const char* what) {
  // With 0 frames no co_await is reached and the throw happens inside StartCoroutine; with 2 it
  // comes in the second frame.
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  throw std::runtime_error(what);
}

// A failing routine is reported like a failing callback: the app's handler hears it (it
// stops a broken start-up), the routine ends and everything else runs on.
TEST_F(RoutineTest, AnExceptionReachesTheRuntimesHandlerAndEndsOnlyItsRoutine) {
  std::vector<std::string> heard;
  Runtime::Get().SetExceptionHandler([&](const std::exception& e) { heard.emplace_back(e.what()); });
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  int beside = 0;
  host->StartCoroutine(Forever(&beside));
  Coroutine atOnce = host->StartCoroutine(ThrowAfter(0, "broke at once"));
  Coroutine later = host->StartCoroutine(ThrowAfter(2, "broke later"));
  EXPECT_EQ(heard, std::vector<std::string>{"broke at once"});
  // StartCoroutine returned a handle although the routine had already failed, and that handle can
  // still be asked.
  EXPECT_FALSE(Runtime::Get().routines().IsRunning(atOnce));
  Frames(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"broke at once", "broke later"}));
  EXPECT_FALSE(Runtime::Get().routines().IsRunning(later));
  // 1 at the start and 3 from the frames: neither failure cost this routine a turn.
  EXPECT_EQ(beside, 4);
}

}  // namespace
