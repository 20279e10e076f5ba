/*
 * Checks a pool that copies a template object under a given parent, hands copies out active and
 * takes them back inactive. The fixture writes a small prefab to scratch assets and loads it, so
 * the tests can count idle copies and children of the root against a known template. Pre-making
 * depends on frames passing, so those tests advance the engine between checks.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "framework/ObjPool.h"
#include "support/EngineFixture.h"

using namespace GameCore;

namespace {

class ObjPoolTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    WriteFile("Prefabs/Rock.json", R"({"name": "Rock", "components": []})");
    UseScratchAssets();
    prefab = Engine::Resources::Load<Engine::GameObject>("Prefabs/Rock");
    // A fatal failure here makes the framework skip the test body, so no test runs with a null
    // prefab or root.
    ASSERT_NE(prefab, nullptr);
    root = Engine::GameObject::Create("PoolRoot")->transform();
  }
  Engine::GameObject* prefab = nullptr;
  Engine::Transform* root = nullptr;
};

TEST_F(ObjPoolTest, ARequestOnAnEmptyPoolCopiesTheTemplateUnderItsName) {
  ObjPool<Engine::GameObject> pool(prefab, 0, root);
  Engine::GameObject* rock = pool.RquestObj();
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(rock->name(), "Rock");
  EXPECT_TRUE(rock->activeSelf());
  EXPECT_EQ(rock->transform()->parent(), root);
}

TEST_F(ObjPoolTest, RecycledObjectsAreReusedAndNeverPooledTwice) {
  ObjPool<Engine::GameObject> pool(prefab, 0, root);
  Engine::GameObject* rock = pool.RquestObj();
  pool.RecycleObj(rock);
  // The second recycle must change nothing; two idle entries for one object could hand it to two
  // users.
  pool.RecycleObj(rock);
  EXPECT_EQ(pool.IdleCount(), 1u);
  EXPECT_FALSE(rock->activeSelf());
  EXPECT_EQ(pool.RquestObj(), rock);
  EXPECT_EQ(pool.IdleCount(), 0u);
}

TEST_F(ObjPoolTest, RecyclingNullIsRefusedWithAnError) {
  ObjPool<Engine::GameObject> pool(prefab, 0, root);
  TestSupport::LogCapture logs;
  pool.RecycleObj(nullptr);
  EXPECT_EQ(logs.Count("无法回收NUll类型的物体"), 1);
  EXPECT_EQ(pool.IdleCount(), 0u);
}

TEST_F(ObjPoolTest, PreMakingFillsOneObjectAFrame) {
  ObjPool<Engine::GameObject> pool(prefab, 10, root);
  EXPECT_EQ(pool.IdleCount(), 1u);  // the first copy is made at once
  Frames(5);
  // One copy at once plus five frames gives 6. Five more frames would give 11, but filling stops
  // at the requested 10.
  EXPECT_EQ(pool.IdleCount(), 6u);
  Frames(5);
  EXPECT_EQ(pool.IdleCount(), 10u);
  EXPECT_EQ(root->childCount(), 10);
  for (int i = 0; i < root->childCount(); ++i) {
    EXPECT_FALSE(root->GetChild(i)->gameObject()->activeSelf());
    EXPECT_EQ(root->GetChild(i)->gameObject()->name(), "Rock");
  }
  // Preheaet(count) only records the count.
  pool.Preheaet(20);
  Frames(3);
  EXPECT_EQ(pool.IdleCount(), 10u);
}

TEST_F(ObjPoolTest, ComponentPoolsHandTheComponent) {
  // Pools of components hand out the copy's matching component.
  ObjPool<Engine::Transform> pool(prefab->transform(), 0, root);
  Engine::Transform* t = pool.RquestObj();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->gameObject()->name(), "Rock");
  pool.RecycleObj(t);
  EXPECT_FALSE(t->gameObject()->activeSelf());
}

TEST_F(ObjPoolTest, APoolDestroyedWhilePreMakingStopsQuietly) {
  { ObjPool<Engine::GameObject> pool(prefab, 10, root); }
  Frames(3);
  // The copy made by the constructor outlives the pool as a child of root, and the three frames
  // add no more.
  EXPECT_EQ(root->childCount(), 1);
}

}  // namespace
