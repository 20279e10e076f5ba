/*
 * Checks which behaviours get their Update in a frame and in what order, including when objects
 * are made, destroyed or switched while a pass is running. The test behaviours append their labels
 * to one shared list, g_updates; UpdatesOfOneFrame empties it, ticks once and returns what was
 * logged. Tests build a cast with chosen execution orders, mostly let a frame pass so that all
 * have started, make a change and compare the next frame or two with the expected labels. Lower
 * orders run first, and equal ones keep the order in which they were made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

std::vector<std::string> g_updates;

class Ordered : public Behaviour {
 public:
  explicit Ordered(std::string label = "", int order = 0) : label(std::move(label)), order_(order) {}
  std::string label;
  int ExecutionOrder() const override { return order_; }
  void Update() override { g_updates.push_back(label); }

 private:
  int order_;
};

// Each one gets an object of its own, so destroying or hiding that object touches no other
// behaviour.
Ordered* MakeLive(const std::string& label, int order) {
  return GameObject::Create(label)->AddComponent<Ordered>(label, order);
}

// Makes a behaviour when it is destroyed.
class Spawner : public Behaviour {
 public:
  // Both are filled in after AddComponent and read only in OnDestroy, so they must be set before
  // the object is destroyed.
  std::string spawnLabel;
  int spawnOrder = 0;
  int ExecutionOrder() const override { return 20; }
  void OnDestroy() override { MakeLive(spawnLabel, spawnOrder); }
};

// Adds behaviours from its Update, ahead of and behind itself.
class Adder : public Behaviour {
 public:
  void Update() override {
    g_updates.push_back("adder");
    // Without this flag every frame would add another pair, and the second frame's list would not
    // settle.
    if (added_) return;
    added_ = true;
    // The orders lie on both sides of the adder's default place, one already passed and one still
    // to come, so a pass that picked up newcomers at once would show "behind" too early.
    MakeLive("ahead", -50);
    MakeLive("behind", 50);
  }

 private:
  bool added_ = false;
};

// Listens in a way a plain check of its own type would miss.
class HiddenUpdate : public Behaviour {
 public:
  std::string label = "hidden";

 private:
  // Private, so naming &HiddenUpdate::Update from outside does not compile, yet a virtual call
  // through Behaviour still reaches it.
  void Update() override { g_updates.push_back(label); }
};
// Declares no Update itself. &InheritsUpdate::Update has the type of a member of Ordered, so a
// comparison that expects the class's own member type would miss it.
class InheritsUpdate : public Ordered {
 public:
  using Ordered::Ordered;
};

using DispatchTest = TestSupport::EngineTest;

// Ticks directly after clearing, so the result holds one frame's updates and nothing from the
// set-up frames. It returns a copy, which the next call leaves alone.
std::vector<std::string> UpdatesOfOneFrame() {
  g_updates.clear();
  Engine::Tick(1.0f / 60.0f);
  return g_updates;
}

TEST_F(DispatchTest, ObjectMadeInABatchOfDestructionsRunsInExecutionOrder) {
  MakeLive("A", 10);
  Ordered* x = MakeLive("X", 10);
  MakeLive("B", 10);
  auto* spawner = GameObject::Create("Spawner")->AddComponent<Spawner>();
  spawner->spawnLabel = "C";
  spawner->spawnOrder = 0;
  Frames(1);
  // X leaves a hole between A and B; the spawner's OnDestroy then adds C, which runs first.
  Destroy(x->gameObject());
  // Destroyed after X and before any frame, so both go in one batch and C is made while that batch
  // is being worked through.
  Destroy(spawner->gameObject());
  Frames(1);
  // C has order 0 and goes ahead of A and B at 10, which keep the order they were made in.
  EXPECT_EQ(UpdatesOfOneFrame(), (std::vector<std::string>{"C", "A", "B"}));
}

TEST_F(DispatchTest, BehavioursAddedDuringAPassJoinFromTheNextFrame) {
  MakeLive("first", -10);
  GameObject::Create("Adder")->AddComponent<Adder>();
  MakeLive("last", 10);
  // The pass that adds them goes on over the list as it began: no one runs twice or is skipped.
  EXPECT_EQ(UpdatesOfOneFrame(), (std::vector<std::string>{"first", "adder", "last"}));
  // By order: -50, -10, 0, 10, 50. The adder's flag is set by now, so nothing more joins.
  EXPECT_EQ(UpdatesOfOneFrame(), (std::vector<std::string>{"ahead", "first", "adder", "last", "behind"}));
}

TEST_F(DispatchTest, OverridesOutOfViewOrInABaseStillRun) {
  GameObject::Create("H")->AddComponent<HiddenUpdate>();
  GameObject::Create("I")->AddComponent<InheritsUpdate>("inherited");
  Frames(1);
  EXPECT_EQ(UpdatesOfOneFrame(), (std::vector<std::string>{"hidden", "inherited"}));
}

TEST_F(DispatchTest, DestroyedComponentLeavesDispatchAndOthersKeepTheirOrder) {
  MakeLive("A", 0);
  Ordered* b = MakeLive("B", 0);
  MakeLive("C", 0);
  Frames(1);
  Destroy(b);
  // Destroy takes effect at the end of the frame, so B still gets one last Update; the next frame
  // goes without it.
  EXPECT_EQ(UpdatesOfOneFrame(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(UpdatesOfOneFrame(), (std::vector<std::string>{"A", "C"}));
}

// ---- behaviours switched on and off by others while a pass is under way ----

// Runs `act` once, in its first Update, on whoever the case points it at.
class Switcher : public Ordered {
 public:
  using Ordered::Ordered;
  std::function<void()> act;
  void Update() override {
    // Logged before acting, so the label appears even in the frame where the switcher turns itself
    // off.
    Ordered::Update();
    if (!act) return;
    // Taken out of the member before it is called, so it runs once only. A moved-from
    // std::function may hold anything, hence the explicit null.
    auto once = std::move(act);
    act = nullptr;
    once();
  }
};

struct SwitchCase {
  const char* name;
  // Given the cast, started ("early" at order -10, the switcher at 0, "late" at 10): sets
  // them up and says what the switcher does in its next Update.
  std::function<void(Switcher& switcher, Ordered& early, Ordered& late)> setUp;
  // The first list is the frame in which the switch happens, the second shows whether its effect
  // lasts.
  std::vector<std::string> firstFrame, secondFrame;
};

class SwitchDuringAPassTest : public TestSupport::EngineTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchDuringAPassTest, EachRunsWhenItTakesPartAsThePassReachesIt) {
  Ordered* early = MakeLive("early", -10);
  auto* switcher = GameObject::Create("switch")->AddComponent<Switcher>("switch", 0);
  Ordered* late = MakeLive("late", 10);
  Frames(1);  // all started
  // Runs between frames: whatever setUp changes directly is in place before the pass begins, while
  // act waits for the switcher's turn in it.
  GetParam().setUp(*switcher, *early, *late);
  EXPECT_EQ(UpdatesOfOneFrame(), GetParam().firstFrame);
  EXPECT_EQ(UpdatesOfOneFrame(), GetParam().secondFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchDuringAPassTest,
    ::testing::Values(
        SwitchCase{"DisablingOneAheadSkipsIt",
                   [](Switcher& s, Ordered&, Ordered& late) { s.act = [&late] { late.SetEnabled(false); }; },
                   {"early", "switch"},
                   {"early", "switch"}},
        SwitchCase{"EnablingOneAheadRunsItNow",
                   [](Switcher& s, Ordered&, Ordered& late) {
                     late.SetEnabled(false);
                     // Late stands at order 10 and the pass is at 0, so its turn is still to come
                     // and it runs in this very frame.
                     s.act = [&late] { late.SetEnabled(true); };
                   },
                   {"early", "switch", "late"},
                   {"early", "switch", "late"}},
        SwitchCase{"EnablingOneBehindWaitsForTheNextFrame",
                   [](Switcher& s, Ordered& early, Ordered&) {
                     early.SetEnabled(false);
                     // Early's place at -10 has gone by when the pass reaches 0, so it first runs
                     // in the second frame.
                     s.act = [&early] { early.SetEnabled(true); };
                   },
                   {"switch", "late"},
                   {"early", "switch", "late"}},
        SwitchCase{"HidingAndShowingAheadFollowTheObject",
                   [](Switcher& s, Ordered&, Ordered& late) {
                     s.act = [&late] {
                       // Off and on again before the pass gets to it: what counts is the state
                       // when its turn comes, and it must not run twice.
                       late.gameObject()->SetActive(false);
                       late.gameObject()->SetActive(true);
                     };
                   },
                   {"early", "switch", "late"},
                   {"early", "switch", "late"}},
        SwitchCase{"MovingOneAheadUnderAHiddenParentSkipsIt",
                   [](Switcher& s, Ordered&, Ordered& late) {
                     s.act = [&late] {
                       auto* box = GameObject::Create("box");
                       box->SetActive(false);
                       // Late itself stays enabled and its object active; only the hidden parent
                       // takes it out of the pass.
                       late.transform()->SetParent(box->transform());
                     };
                   },
                   {"early", "switch"},
                   {"early", "switch"}},
        SwitchCase{"SwitchingItselfOffAndOnRunsOnce",
                   [](Switcher& s, Ordered&, Ordered&) {
                     s.act = [&s] {
                       // Its turn has already been used, so joining again must not earn it a
                       // second Update in the same frame.
                       s.SetEnabled(false);
                       s.SetEnabled(true);
                     };
                   },
                   {"early", "switch", "late"},
                   {"early", "switch", "late"}},
        SwitchCase{"HidingItselfLetsTheRestRun",
                   [](Switcher& s, Ordered&, Ordered&) { s.act = [&s] { s.gameObject()->SetActive(false); }; },
                   {"early", "switch", "late"},
                   {"early", "late"}}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

}  // namespace
