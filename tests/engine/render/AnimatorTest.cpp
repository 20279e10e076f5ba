// Transitions whose names point at states and parameters that come and go.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

// One routing case: what to add to the animator, and what a single step must then leave behind.
struct RouteCase {
  const char* name;
  // Given an animator in "Idle" with a trigger "go" and a state "Run": adds to it.
  std::function<void(Animator&)> build;
  std::string stateAfterStep;
  // Whether "go" is still set after the step; a trigger is spent only by a transition that tests
  // it.
  bool goLeftSet;
};

// The engine fixture is already a test class, so the parameter comes in through the interface
// alone; TestWithParam would bring a second Test base.
class AnimatorRouteTest : public TestSupport::EngineTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(AnimatorRouteTest, AStepFollowsTheNamesAsTheyAreNow) {
  auto* a = GameObject::Create("Mascot")->AddComponent<Animator>();
  a->AddParameter("go", AnimatorParameterType::Trigger);
  a->AddState({"Idle", {}, 12, {}, 1, true});
  a->AddState({"Run", {}, 12, {}, 1, true});
  a->Step(0.01f);  // looked up once already: what is added next must still count
  GetParam().build(*a);
  a->SetTrigger("go");
  a->Step(0.01f);
  EXPECT_EQ(a->currentState(), GetParam().stateAfterStep);
  EXPECT_EQ(a->GetBool("go"), GetParam().goLeftSet);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorRouteTest,
    ::testing::Values(
        RouteCase{"ToAMissingStateSpendsTheTriggerAndTheNextWins",
                  [](Animator& a) {
                    // The missing target changes no state but still clears "go", which lets the
                    // IfNot transition below pass within the same step.
                    a.AddTransition({"Idle", "Nowhere", {{"go", AnimatorConditionMode::If, 0}}, false, 1});
                    a.AddTransition({"Idle", "Run", {{"go", AnimatorConditionMode::IfNot, 0}}, false, 1});
                  },
                  "Run", false},
        RouteCase{"AStateAddedLaterIsReached",
                  [](Animator& a) {
                    // The target does not exist yet when the transition is added, so its name must
                    // be looked up again later.
                    a.AddTransition({"Idle", "Jump", {{"go", AnimatorConditionMode::If, 0}}, false, 1});
                    a.AddState({"Jump", {}, 12, {}, 1, true});
                  },
                  "Jump", false},
        RouteCase{"AParameterAddedLaterIsRead",
                  [](Animator& a) {
                    // The default of 3 exceeds 2, so this fires without testing "go", which stays
                    // set.
                    a.AddTransition({"Idle", "Run", {{"speed", AnimatorConditionMode::Greater, 2}}, false, 1});
                    a.AddParameter("speed", AnimatorParameterType::Float, 3);
                  },
                  "Run", true},
        RouteCase{"AnUnknownParameterReadsZero",
                  [](Animator& a) {
                    // Zero is neither greater nor less than 0, so both transitions hold still; any
                    // other reading would fire one of them.
                    a.AddTransition({"Idle", "Run", {{"nothing", AnimatorConditionMode::Greater, 0}}, false, 1});
                    a.AddTransition({"Any", "Run", {{"nothing", AnimatorConditionMode::Less, 0}}, false, 1});
                  },
                  "Idle", true},
        RouteCase{"AnyStateGoesFirstButNotBackIntoItself",
                  [](Animator& a) {
                    // Already in "Idle", this one must be passed over without spending "go", or
                    // the next transition could not fire.
                    a.AddTransition({"Any", "Idle", {{"go", AnimatorConditionMode::If, 0}}, false, 1});
                    a.AddTransition({"Idle", "Run", {{"go", AnimatorConditionMode::If, 0}}, false, 1});
                  },
                  "Run", false}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

}  // namespace
