/*
 * Checks tween effects whose path matters as much as their end: punches, shakes and jumps. Track
 * advances the engine frame by frame and records the local position or scale, and the tests then
 * look for extremes, swings or landings in that record. Several cases reset the runtime before
 * each pass, so that one effect cannot influence the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

class TweenEffectsTest : public TestSupport::EngineTest {
 protected:
  static Transform* Node(Vector3 local = {}) {
    Transform* t = GameObject::Create("Node")->transform();
    t->SetLocalPosition(local);
    return t;
  }
  // The local positions seen after each of `frames` frames.
  static std::vector<Vector3> Track(Transform* t, int frames, bool scale = false) {
    std::vector<Vector3> seen;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      seen.push_back(scale ? t->localScale() : t->localPosition());
    }
    return seen;
  }
};

// One effect to run, with the bounds its greatest distance from the start must fall between. The
// scale flag tells the test which property to set up, record and compare.
struct ReturnCase {
  const char* name;
  std::function<void(Transform*)> start;
  bool scale;
  float reach;  // the furthest it should get from the start, at least
  float limit;  // and at most
};

TEST_F(TweenEffectsTest, PunchesAndShakesMoveAndEndExactlyWhereTheyStarted) {
  const ReturnCase cases[] = {
      {"PunchPosition", [](Transform* t) { Tweens::PunchPosition(t, {2, 0, 0}, 1.0f); }, false, 1.5f, 2.0f},
      {"PunchScale", [](Transform* t) { Tweens::PunchScale(t, {0.5f, 0.5f, 0}, 0.5f, 8, 0.5f); }, true, 0.5f, 0.71f},
      {"ShakePosition", [](Transform* t) { Tweens::ShakePosition(t, 1.5f, 10.0f, 10, 90); }, false, 6.0f, 10.01f},
      {"ShakePosition without fading",
       [](Transform* t) { Tweens::ShakePosition(t, 1.0f, Vector3{3, 1, 0}, 10, 90, false, false); }, false, 0.99f, 3.01f},
      {"ShakeScale", [](Transform* t) { Tweens::ShakeScale(t, 0.5f, 0.2f); }, true, 0.1f, 0.201f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    // Three different values other than zero, so an effect that ends at the origin or mixes up
    // axes is noticed.
    const Vector3 home{1, 2, 3};
    Transform* t = Node(home);
    if (c.scale) t->SetLocalScale(home);
    c.start(t);
    float furthest = 0;
    // 100 frames are about 1.67 s, longer than the longest effect here at 1.5 s, so each one has
    // ended when the loop is done.
    for (Vector3 p : Track(t, 100, c.scale)) {
      // The distance is measured over all axes: a scale punch of 0.5 on both x and y can reach
      // about 0.707, which is why its limit is 0.71.
      furthest = std::max(furthest, (p - home).magnitude());
      EXPECT_FLOAT_EQ(p.z, home.z);  // effects stay in the plane of the game
    }
    EXPECT_GE(furthest, c.reach);
    EXPECT_LE(furthest, c.limit);
    Vector3 end = c.scale ? t->localScale() : t->localPosition();
    // Compared almost exactly, since a small remainder would add up when effects are repeated on
    // the same object.
    EXPECT_FLOAT_EQ(end.x, home.x);
    EXPECT_FLOAT_EQ(end.y, home.y);
    EXPECT_EQ(Tweens::TotalPlaying(), 0);
  }
}

TEST_F(TweenEffectsTest, APunchSwingsBackPastTheStartByItsElasticity) {
  for (float elasticity : {0.0f, 1.0f}) {
    SCOPED_TRACE(elasticity);
    Runtime::Reset();
    Transform* t = Node();
    Tweens::PunchPosition(t, {0, 1, 0}, 1.0f, 10, elasticity);
    auto path = Track(t, 60);
    float lowest = 0;
    int swingsOut = 0;
    bool out = false;
    for (Vector3 p : path) {
      EXPECT_FLOAT_EQ(p.x, 0);  // only along the punch
      lowest = std::min(lowest, p.y);
      // Counts a swing when y rises above 0.05 and not again until it has dropped back, so the
      // frames within one swing count once.
      if (!out && p.y > 0.05f) ++swingsOut;
      out = p.y > 0.05f;
    }
    if (elasticity == 0) {
      // With no elasticity the punch comes back to the start but does not pass it; with full
      // elasticity it must go more than 0.5 to the other side.
      EXPECT_GE(lowest, -1e-6f);
    } else {
      EXPECT_LT(lowest, -0.5f);
    }
    EXPECT_GE(swingsOut, 3);  // a spring, not a single bump
  }
}

TEST_F(TweenEffectsTest, ShakesAreTheSameInEveryRunAndDifferBetweenTweens) {
  auto run = [&] {
    // Both runs begin from a reset runtime and make the same calls in the same order, which is
    // what makes their paths comparable.
    Runtime::Reset();
    Transform* a = Node();
    Transform* b = Node();
    Tweens::ShakePosition(a, 1.0f, 5.0f);
    Tweens::ShakePosition(b, 1.0f, 5.0f);
    std::vector<Vector3> pathA, pathB;
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      pathA.push_back(a->localPosition());
      pathB.push_back(b->localPosition());
    }
    return std::make_pair(pathA, pathB);
  };
  auto first = run();
  auto second = run();
  // Whole paths are compared without a tolerance, so the runs must agree in each frame. The last
  // check makes sure that two like shakes in one run still take different paths.
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
  EXPECT_NE(first.first, first.second);
}

TEST_F(TweenEffectsTest, AJumpRisesToItsHeightAndLandsOnTheEnd) {
  Transform* t = Node();
  t->SetPosition({0, 0, 0});
  Tweens::Jump(t, {10, 2, 0}, 3, 1, 1.0f).SetEase(Ease::Linear);
  float apex = -1;
  float apexX = 0;
  for (Vector3 p : Track(t, 60)) {
    // Above the straight line from start to end, by at most the jump height.
    float line = p.x / 10 * 2;
    EXPECT_GE(p.y, line - 1e-4f);
    // Height counts from the sloping line and not from the ground: at x = 5 the line is at 1, so a
    // rise of 3 means y = 4.
    if (p.y - line > apex) {
      apex = p.y - line;
      apexX = p.x;
    }
  }
  EXPECT_NEAR(apex, 3, 1e-3f);
  // One frame moves x by 10 / 60, about 0.17, so the tolerance still accepts a peak seen one frame
  // beside the middle.
  EXPECT_NEAR(apexX, 5, 0.2f);
  EXPECT_FLOAT_EQ(t->position().x, 10);
  EXPECT_FLOAT_EQ(t->position().y, 2);
}

TEST_F(TweenEffectsTest, SeveralJumpsTouchDownBetweenHops) {
  // The offset parent would show up in the results if the jump worked with world positions instead
  // of local ones.
  Transform* parent = Node({100, 50, 0});
  Transform* t = Node();
  t->SetParent(parent, false);
  Tweens::LocalJump(t, {6, 0, 0}, 2, 3, 1.5f);  // the default ease bends the whole flight
  int hops = 0;
  bool up = false;
  float highest = 0;
  for (Vector3 p : Track(t, 90)) {
    highest = std::max(highest, p.y);
    // Has to be tested before the flag is set on the next line, or no hop would be counted.
    if (!up && p.y > 1.0f) ++hops;
    if (p.y > 1.0f) up = true;
    // The lower threshold lies well above the ground because a frame need not fall exactly on a
    // landing. The gap between 0.6 and 1 keeps one hop from being counted twice.
    if (p.y < 0.6f) up = false;
  }
  EXPECT_EQ(hops, 3);
  EXPECT_NEAR(highest, 2, 0.02f);
  EXPECT_FLOAT_EQ(t->localPosition().x, 6);
  EXPECT_FLOAT_EQ(t->localPosition().y, 0);
}

TEST_F(TweenEffectsTest, KillWithCompleteSettlesAnEffectAtItsEnd) {
  Transform* t = Node({4, 4, 0});
  Tweens::ShakePosition(t, 2.0f, 3.0f);
  // Runs on another object, so it must outlive the Kill below and is the one tween still counted
  // at the end.
  Tweens::Jump(GameObject::Create("J")->transform(), {5, 0, 0}, 1, 1, 1.0f);
  Frames(7);
  Tweens::Kill(t, true);
  // A shake's end is the place where it began, so completing it early brings the node back to 4,
  // 4.
  EXPECT_FLOAT_EQ(t->localPosition().x, 4);
  EXPECT_FLOAT_EQ(t->localPosition().y, 4);
  EXPECT_EQ(Tweens::TotalPlaying(), 1);
}

}  // namespace
