/*
 * Checks the order in which hooks of components and subsystems are called, and when objects really
 * come and go. Recorders append their label and the hook's name to the shared list g_calls; a test
 * clears the list, advances time with Frames and compares the whole sequence. The subsystem tests
 * at the end work the same way, with counters of frame starts and a second list, g_hooks. Both
 * lists are globals that nothing empties between tests, so a test must clear them itself before it
 * compares.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/render/NullRenderer.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Behaviour {
 public:
  // Read at each call. A label set after AddComponent on an active object comes too late for Awake
  // and OnEnable, which are logged as "r" by then.
  std::string label = "r";
  void Awake() override { g_calls.push_back(label + ".Awake"); }
  void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
  void Start() override { g_calls.push_back(label + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(label + ".Update"); }
  void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

class Early : public Recorder {
 public:
  // A lower number runs earlier, so this goes ahead of a plain Recorder, which keeps the base
  // class's order.
  int ExecutionOrder() const override { return -100; }
};

using LifecycleTest = TestSupport::EngineTest;

TEST_F(LifecycleTest, CallbacksRunInTheFrameOrder) {
  g_calls.clear();
  auto* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  g_calls.clear();
  Frames(1);
  // One 1/60 s frame makes one fixed step, but a component's first FixedUpdate waits for its Start.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
  g_calls.clear();
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  g_calls.clear();
  // The frame run while the object is inactive logs nothing, and switching it on again calls
  // OnEnable without a second Awake.
  go->SetActive(false);
  Frames(1);
  go->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, ExecutionOrderBeatsCreationOrder) {
  g_calls.clear();
  auto* a = GameObject::Create("A")->AddComponent<Recorder>();
  a->label = "late";
  auto* b = GameObject::Create("B")->AddComponent<Early>();
  b->label = "early";
  auto* c = GameObject::Create("C")->AddComponent<Recorder>();
  c->label = "late2";
  // Start is spent in this frame, so the one compared below is an ordinary frame.
  Frames(1);
  g_calls.clear();
  Frames(1);
  std::vector<std::string> updates;
  for (auto& s : g_calls)
    if (s.ends_with(".Update")) updates.push_back(s);
  // Early was created second but runs first; the two plain recorders tie and keep their creation
  // order.
  EXPECT_EQ(updates, (std::vector<std::string>{"early.Update", "late.Update", "late2.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndNullsRefs) {
  g_calls.clear();
  auto* go = GameObject::Create("Doomed");
  auto* child = GameObject::Create("Child");
  child->transform()->SetParent(go->transform());
  // The raw pointers dangle once the objects are gone. A Ref can still be asked then, and turns
  // false.
  Ref<Recorder> rec = go->AddComponent<Recorder>();
  Ref<GameObject> childRef = child;
  Frames(1);
  Destroy(go);
  EXPECT_TRUE(rec);  // still there until the frame ends
  g_calls.clear();
  Frames(1);
  EXPECT_FALSE(rec);
  EXPECT_FALSE(childRef);  // children go with their parent
  // The object gets one more full frame of updates after Destroy, and only then OnDisable and
  // OnDestroy.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
  Ref<GameObject> go = GameObject::Create("Later");
  Destroy(go.get(), 1.0f);
  // At 1/60 s a frame, 59 frames make about 0.983 s and 61 about 1.017 s. Frame 60 is not tested,
  // since the rounded sum may fall on either side of 1.
  Frames(59);
  EXPECT_TRUE(go);
  Frames(2);
  EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivation) {
  g_calls.clear();
  auto* go = GameObject::Create("Sleeper");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  EXPECT_TRUE(g_calls.empty());
  // Awake was held back while the object was inactive; it now runs inside SetActive, directly
  // before OnEnable.
  go->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, FixedStepsAreCappedAndTheBacklogDropped) {
  int steps = 0;
  class Counter : public Behaviour {
   public:
    // Set after AddComponent returns, which is early enough because FixedUpdate only comes with a
    // frame.
    int* steps;
    void FixedUpdate() override { ++*steps; }
  };
  GameObject::Create("C")->AddComponent<Counter>()->steps = &steps;
  // Gets Start out of the way, as fixed steps do not reach the component before it.
  Frames(1);
  steps = 0;
  // A 1/3 s frame holds 20 steps; only 5 run, and the rest is not carried over.
  Frames(1, 1.0f / 3.0f);
  EXPECT_EQ(steps, 5);
  steps = 0;
  // Had the other 15 steps been kept, this frame would again run 5 instead of 1.
  Frames(1);
  EXPECT_EQ(steps, 1);
  // Longer frames are cut to 1/3 s first.
  Frames(1, 2.0f);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 3.0f, 1e-6);
}

TEST_F(LifecycleTest, TimeScaleSlowsGameTimeOnly) {
  Time::SetTimeScale(0.5f);
  // Sixty frames of 1/60 s are 1 s unscaled and, at half speed, 0.5 s of game time.
  Frames(60);
  EXPECT_NEAR(Time::time(), 0.5f, 1e-3);
  EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-3);
}

class Caller : public Behaviour {
 public:
  // Hit adds 1 and Miss adds 100, so the total tells which of them ran.
  int calls = 0;
};

TEST_F(LifecycleTest, InvokeByNameCanBeCancelled) {
  auto* c = GameObject::Create("I")->AddComponent<Caller>();
  c->Invoke("Hit", 0.5f, [c] { ++c->calls; });
  c->Invoke("Miss", 0.5f, [c] { c->calls += 100; });
  EXPECT_TRUE(c->IsInvoking("Miss"));
  c->CancelInvoke("Miss");
  EXPECT_FALSE(c->IsInvoking("Miss"));
  // 29 frames reach about 0.483 s and 31 about 0.517 s, on either side of the 0.5 s delay.
  Frames(29);
  EXPECT_EQ(c->calls, 0);
  Frames(2);
  EXPECT_EQ(c->calls, 1);
}

}  // namespace

// Returns a child to a living pool when its owner goes, as effects do.
class ReturnsChildToPool : public Behaviour {
 public:
  Ref<GameObject> child;
  Ref<GameObject> pool;
  void OnDestroy() override {
    // Both are tested because either object may already be gone when a whole tree comes down.
    if (child && pool) child->transform()->SetParent(pool->transform());
  }
};

TEST_F(LifecycleTest, AChildMovedOutDuringItsParentsDestroyLeavesNoDeadChildBehind) {
  auto* owner = GameObject::Create("Owner");
  auto* effect = GameObject::Create("Effect");
  effect->transform()->SetParent(owner->transform());
  Ref<GameObject> pool = GameObject::Create("Pool");
  auto* mover = owner->AddComponent<ReturnsChildToPool>();
  mover->child = effect;
  mover->pool = pool;
  Ref<GameObject> effectRef = effect;
  Frames(1);
  Destroy(owner);
  Frames(2);
  EXPECT_FALSE(effectRef);  // it was a child when its owner went
  ASSERT_TRUE(pool);
  // A count of 1 would mean that the pool still lists the effect that was destroyed after moving
  // in.
  EXPECT_EQ(pool->transform()->childCount(), 0);
  Runtime::Reset();  // walks every tree: a freed child here would be read after free
}

namespace {

// Subsystems several of which, made in a row on first use, each make the next from their own
// frame start (a tap that starts the first tween does this with the tween manager).
template <int N>
struct ChainLink : Subsystem {
  int frameStarts = 0;
  void FrameStart() override {
    ++frameStarts;
    // GetSubsystem makes the link if it is not there yet, and finds it in later frames. The bound
    // of 8 also ends the template recursion.
    if constexpr (N < 8) Runtime::Get().GetSubsystem<ChainLink<N + 1>>();
  }
};

using SubsystemTest = TestSupport::EngineTest;

TEST_F(SubsystemTest, OnesMadeDuringAFrameStartJoinTheNextFrame) {
  Runtime::Get().GetSubsystem<ChainLink<1>>();
  Frames(1);
  EXPECT_EQ(Runtime::Get().GetSubsystem<ChainLink<1>>().frameStarts, 1);
  EXPECT_EQ(Runtime::Get().GetSubsystem<ChainLink<2>>().frameStarts, 0) << "made during the pass, it waits";
  // Link N is made in frame N - 1 and first started in frame N. After 9 frames in all, link 1 has
  // 9 starts, link 2 has 8 and link 8 has 2, from frames 8 and 9.
  Frames(8);
  EXPECT_EQ(Runtime::Get().GetSubsystem<ChainLink<1>>().frameStarts, 9);
  EXPECT_EQ(Runtime::Get().GetSubsystem<ChainLink<2>>().frameStarts, 8);
  EXPECT_EQ(Runtime::Get().GetSubsystem<ChainLink<8>>().frameStarts, 2);
}

// Hooks overridden in all the ways a type can: the frame calls each one, and only in its place.
std::vector<std::string> g_hooks;
struct LateOnly : Subsystem {
  void LateFrame() override { g_hooks.push_back("late"); }
};
struct RenderingBase : Subsystem {
  void FrameStart() override { g_hooks.push_back("start"); }
  void Render(Renderer&) override { g_hooks.push_back("render"); }
};
// Declares no hook of its own, so "start" and "render" must be found through the base.
struct ThroughItsBase : RenderingBase {};
class StepsInPrivate : public Subsystem {
  // Private here, yet a call through the base class reaches it, since C++ checks access by the
  // static type.
  void FixedStep(float) override { g_hooks.push_back("step"); }
};

TEST_F(SubsystemTest, EachOverriddenHookIsCalledWhereverItIsDeclared) {
  Runtime::Get().GetSubsystem<LateOnly>();
  Runtime::Get().GetSubsystem<ThroughItsBase>();
  Runtime::Get().GetSubsystem<StepsInPrivate>();
  NullRenderer renderer(800, 600);
  Runtime::Get().SetRenderer(&renderer);
  g_hooks.clear();
  // 1/60 s holds one fixed step, so "step" is expected once.
  Engine::Tick(1.0f / 60.0f);
  // The renderer is a local, so the runtime must let go of it before the test returns.
  Runtime::Get().SetRenderer(nullptr);
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"start", "step", "late", "render"}));
}

}  // namespace
