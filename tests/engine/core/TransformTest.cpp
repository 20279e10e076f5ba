/*
 * Checks the arithmetic of nested transforms: positions carried up through the parents, the way
 * back down, and the renewal of a world position that is kept between reads. The parameterized
 * test builds the same small chain each time, reads the leaf, applies one change and reads again.
 * The other tests use numbers that can be worked out by hand, or a chain 45 levels deep. Bits are
 * compared where two routes must do the same arithmetic, and tolerances are used where rounding
 * may differ.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"
#include "support/ParamNames.h"

using namespace Engine;

namespace {

// Stricter than comparing floats: 0 and -0 count as different, and there is no tolerance.
bool SameBits(Vector3 a, Vector3 b) {
  auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
}

// A chain Root > Middle > Leaf, plus a spare object to hang things under.
struct Chain {
  Transform* root;
  Transform* middle;
  Transform* leaf;
  Transform* spare;
};

Chain MakeChain() {
  Chain c{GameObject::Create("Root")->transform(), GameObject::Create("Middle")->transform(),
          GameObject::Create("Leaf")->transform(), GameObject::Create("Spare")->transform()};
  // Parents are set before the local values, so those hold exactly the numbers below, whatever
  // SetParent does to a child's pose.
  c.middle->SetParent(c.root);
  c.leaf->SetParent(c.middle);
  // Turns, fractions and an uneven scale make the leaf depend on each level above it and on the
  // order in which the levels are applied.
  c.root->SetLocalPosition({3, -2, 1});
  c.root->SetLocalEulerZ(30);
  c.middle->SetLocalPosition({1.5f, 0.25f, 0});
  c.middle->SetLocalEulerZ(-47.5f);
  c.middle->SetLocalScale({2, 0.5f, 1});
  c.leaf->SetLocalPosition({0.7f, -1.1f, 0.5f});
  c.spare->SetLocalPosition({-4, 9, 0});
  c.spare->SetLocalEulerZ(112);
  return c;
}

struct ChainChange {
  std::string name;
  // Must move the leaf and raise its version, as the test demands both; a change without effect on
  // the leaf would fail.
  std::function<void(Chain&)> change;
};

class TransformChainTest : public TestSupport::EngineTest, public ::testing::WithParamInterface<ChainChange> {};

// The leaf's world position is kept between reads; whatever changes above it, the next
// read gives the very bits a fresh walk up its new chain gives.
TEST_P(TransformChainTest, TheKeptWorldPositionFollowsEveryChangeAbove) {
  Chain c = MakeChain();
  // This read is needed: it makes the leaf keep a position, which the change must then put out of
  // date.
  const Vector3 before = c.leaf->position();
  const unsigned long long versionBefore = c.leaf->version();
  GetParam().change(c);
  EXPECT_GT(c.leaf->version(), versionBefore) << "what notices moves sees this one";
  const Vector3 after = c.leaf->position();
  Transform* parent = c.leaf->parent();
  // Worked out by the parent from the leaf's local position, so the leaf's kept world position
  // plays no part. Without a parent, local and world position are the same.
  const Vector3 fresh = parent ? parent->TransformPoint(c.leaf->localPosition()) : c.leaf->localPosition();
  EXPECT_TRUE(SameBits(after, fresh)) << after.x << "," << after.y << " against " << fresh.x << "," << fresh.y;
  EXPECT_FALSE(SameBits(after, before)) << "each change moves the leaf";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformChainTest,
    ::testing::Values(ChainChange{"root moved", [](Chain& c) { c.root->SetLocalPosition({5, 5, 0}); }},
                      ChainChange{"root turned", [](Chain& c) { c.root->Rotate(10); }},
                      ChainChange{"middle scaled", [](Chain& c) { c.middle->SetLocalScale({3, 3, 1}); }},
                      ChainChange{"middle set in world space", [](Chain& c) { c.middle->SetPosition({-1, -1, 0}); }},
                      ChainChange{"leaf moved", [](Chain& c) { c.leaf->Translate({0.5f, 0, 0}); }},
                      ChainChange{"middle hung under another", [](Chain& c) { c.middle->SetParent(c.spare, false); }},
                      ChainChange{"middle let go", [](Chain& c) { c.middle->SetParent(nullptr, false); }},
                      ChainChange{"new parent moved afterwards",
                                  [](Chain& c) {
                                    c.leaf->SetParent(c.spare);
                                    (void)c.leaf->position();
                                    // The read just before made the leaf keep a position under its
                                    // new parent. Turning that parent from 112 degrees to 0 must
                                    // put this one out of date too.
                                    c.spare->SetLocalEulerZ(0);
                                  }}),
    [](const ::testing::TestParamInfo<ChainChange>& info) { return TestSupport::CaseName(info.param.name); });

using TransformTest = TestSupport::EngineTest;

TEST_F(TransformTest, PointsGoThroughEachParentInTurnAndBack) {
  // A parent at (10, 0) turned a quarter and doubled: a child's (1, 0) is 2 up from it.
  auto* parent = GameObject::Create("Parent")->transform();
  parent->SetPosition({10, 0, 0});
  parent->SetLocalEulerZ(90);
  parent->SetLocalScale({2, 2, 1});
  auto* child = GameObject::Create("Child")->transform();
  child->SetParent(parent, false);
  child->SetLocalPosition({1, 0, 0});
  // (1, 0) doubled is (2, 0), a quarter turn makes it (0, 2), and the parent's position brings it
  // to (10, 2).
  const Vector3 p = child->position();
  EXPECT_NEAR(p.x, 10, 1e-5f);
  EXPECT_NEAR(p.y, 2, 1e-5f);
  const Vector3 back = parent->InverseTransformPoint(p);
  EXPECT_NEAR(back.x, 1, 1e-5f);
  EXPECT_NEAR(back.y, 0, 1e-5f);
  // Several points in one walk are each the point walked alone.
  Chain c = MakeChain();
  Vector3 points[3] = {{0, 0, 0}, {1, 0, 0}, {-2.5f, 0.75f, 3}};
  // TransformPoints overwrites its input, so the originals are kept for the single calls.
  const Vector3 copy[3] = {points[0], points[1], points[2]};
  c.leaf->TransformPoints(points, 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameBits(points[i], c.leaf->TransformPoint(copy[i]))) << i;
}

TEST_F(TransformTest, AVeryDeepChainStillUndoesItsOwnPoints) {
  // Deeper than the walk gathers at once.
  Transform* t = GameObject::Create("Level0")->transform();
  for (int i = 1; i < 45; ++i) {
    auto* next = GameObject::Create("Level" + std::to_string(i))->transform();
    next->SetParent(t, false);
    next->SetLocalPosition({0.5f, 0.25f, 0});
    // The turns run through -3 to 3 degrees and largely cancel out: over the 44 levels they add up
    // to -3.
    next->SetLocalEulerZ(static_cast<float>(i % 7) - 3);
    t = next;
  }
  const Vector3 local{1.25f, -0.5f, 0};
  // The tolerance is wider than in the test above because rounding gathers over 45 levels up and
  // the same 45 down.
  const Vector3 back = t->InverseTransformPoint(t->TransformPoint(local));
  EXPECT_NEAR(back.x, local.x, 1e-3f);
  EXPECT_NEAR(back.y, local.y, 1e-3f);
  // Setting the world position gives that position back.
  t->SetPosition({7, 8, 0});
  EXPECT_NEAR(t->position().x, 7, 1e-3f);
  EXPECT_NEAR(t->position().y, 8, 1e-3f);
}

}  // namespace
