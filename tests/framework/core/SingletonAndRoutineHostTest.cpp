/*
 * Tests two kinds of singleton, a plain class and a component, and then the component as a host
 * for delayed calls and recorded routines. Time moves only when a test runs frames, so results are
 * judged by frame counts and step counters. The host is fetched through its accessor, which makes
 * one if none is present.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/IEnumeratorManager.h"
#include "framework/SingletonTemplate.h"
#include "support/EngineFixture.h"

using namespace GameCore;

namespace {

using FrameworkTest = TestSupport::EngineTest;

class Counted : public SingletonTemplate<Counted> {
 public:
  Counted() { ++made; }
  void Init() override { ++inits; }
  static inline int made = 0;
  int inits = 0;
};

TEST_F(FrameworkTest, PlainSingletonIsMadeOnceAndNotInitialisedByTheAccessor) {
  // Static state lasts beyond a single test, so any earlier instance is dropped before the counter
  // is zeroed.
  Counted::DestroyInstance();
  Counted::made = 0;
  Counted* a = Counted::GetInstance();
  Counted* b = Counted::GetInstance();
  EXPECT_EQ(a, b);
  EXPECT_EQ(Counted::made, 1);
  EXPECT_EQ(a->inits, 0);
  Counted::DestroyInstance();
}

TEST_F(FrameworkTest, ComponentSingletonIsCreatedOnDemandAndLoggedOnce) {
  TestSupport::LogCapture logs;
  IEnumeratorManager* first = IEnumeratorManager::Instance();
  IEnumeratorManager* second = IEnumeratorManager::Instance();
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->gameObject()->name(), "IEnumeratorManager");
  EXPECT_EQ(logs.Count("初始化不销毁的管理器:GameCore.IEnumeratorManager"), 1);
}

TEST_F(FrameworkTest, AComponentSingletonInTheSceneRegistersItself) {
  auto* placed = Engine::GameObject::Create("Host")->AddComponent<IEnumeratorManager>();
  TestSupport::LogCapture logs;
  EXPECT_EQ(IEnumeratorManager::Instance(), placed);
  // An empty log shows that the accessor returned the placed component without creating a manager,
  // which would have logged a line.
  EXPECT_TRUE(logs.lines.empty());
  // A destroyed instance is replaced by a new one on the next request.
  Engine::Destroy(placed->gameObject());
  Frames(1);
  IEnumeratorManager* fresh = IEnumeratorManager::Instance();
  EXPECT_NE(fresh, nullptr);
  EXPECT_NE(fresh->gameObject()->name(), "Host");
}

TEST_F(FrameworkTest, InitRunsItsLogicOnce) {
  IEnumeratorManager* host = IEnumeratorManager::Instance();
  host->Init();
  host->Init();
  EXPECT_TRUE(host->IsInitial());
  // Its one-time logic keeps the host through scene changes.
  EXPECT_EQ(host->gameObject()->scene()->name(), "DontDestroyOnLoad");
}

TEST_F(FrameworkTest, DelayCallOfZeroRunsOnALaterFrame) {
  IEnumeratorManager* host = IEnumeratorManager::Instance();
  Frames(1);
  int calledAt = -1;
  const int now = Engine::Time::frameCount();
  host->DelayCall(0, [&] { calledAt = Engine::Time::frameCount(); });
  // Even a zero delay must not run inside DelayCall itself; the caller can finish its own work
  // first.
  EXPECT_EQ(calledAt, -1);
  Frames(1);
  EXPECT_EQ(calledAt, now + 1);
  host->DelayCall(0, nullptr);  // a null call is allowed
  Frames(1);
}

TEST_F(FrameworkTest, DelayCallWaitsGameTimeAndFreezesWithIt) {
  IEnumeratorManager* host = IEnumeratorManager::Instance();
  bool called = false;
  host->DelayCall(0.5f, [&] { called = true; });
  Engine::Time::SetTimeScale(0);
  // These 120 frames pass at time scale 0 and use up none of the half second. Once the scale is
  // back at 1, 31 frames are enough to finish it.
  Frames(120);
  EXPECT_FALSE(called);
  Engine::Time::SetTimeScale(1);
  Frames(31);
  EXPECT_TRUE(called);
}

TEST_F(FrameworkTest, NextFrameCallRunsAtTheEndOfTheCurrentFrame) {
  IEnumeratorManager* host = IEnumeratorManager::Instance();
  struct Probe : Engine::Behaviour {
    IEnumeratorManager* host;
    int* calledAt;
    // Limits the probe to one request, so a later Update cannot overwrite the recorded frame.
    bool asked = false;
    void Update() override {
      if (asked) return;
      asked = true;
      host->NextFrameCall([this] { *calledAt = Engine::Time::frameCount(); });
    }
  };
  int calledAt = -1;
  auto* probe = Engine::GameObject::Create("P")->AddComponent<Probe>();
  // Both pointers start without a value, so they must be set before the first frame runs Update.
  probe->host = host;
  probe->calledAt = &calledAt;
  Frames(1);
  // The frame that asked is also the frame that ran the call, unlike a DelayCall of zero, which
  // lands one frame later.
  EXPECT_EQ(calledAt, Engine::Time::frameCount());
}

// Counts first and then suspends, so starting or resuming it adds one step at once. It never ends
// by itself, and steps must outlive it.
Engine::Routine Counter(int* steps) {
  for (;;) {
    ++*steps;
    co_await Engine::NextFrame{};
  }
}

TEST_F(FrameworkTest, RecordedRoutinesCanBeClosedAndRestartedFromWhereTheyStopped) {
  IEnumeratorManager* host = IEnumeratorManager::Instance();
  int steps = 0;
  Engine::Coroutine handle = host->Start_NewCoroutine(Counter(&steps));
  EXPECT_EQ(host->RecordedCount(), 1u);
  Frames(2);
  // One step on starting and one for each of the two frames makes 3.
  EXPECT_EQ(steps, 3);
  host->Restart_Coroutine(handle);  // continues: one step now, not a new count from zero
  EXPECT_EQ(steps, 4);
  host->Close_Coroutine(handle);
  EXPECT_EQ(host->RecordedCount(), 0u);
  host->Close_Coroutine(handle);  // unknown handles are ignored
  // An empty handle, which never named a routine, must be accepted as well.
  host->Close_Coroutine(Engine::Coroutine());
}

}  // namespace
