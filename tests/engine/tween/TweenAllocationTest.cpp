/*
 * Counts heap allocations to show that tweens, once running, need none per frame. The replaced
 * operator new serves the whole program but adds to the counter only while g_counting is set,
 * which AllocationsDuring does around the measured work. Each test first runs long enough for
 * storage to reach its full size and measures afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

// Counts heap allocations while a test asks for it; the whole test program uses these.
// The address sanitizer brings its own allocator, so the count is left to plain builds.
#if defined(__SANITIZE_ADDRESS__)
#define TWEEN_COUNT_ALLOCATIONS 0
#else
// Read by the preprocessor and by a plain if further down, so it needs a value of 0 or 1 in each
// build.
#define TWEEN_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

#if TWEEN_COUNT_ALLOCATIONS
// These new and delete pair malloc with free; g++ sees only the names and warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc may return null for a size of 0, which would look like a failure here, so at least one
  // byte is requested.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Goes through the operator above, so array allocations are counted as well.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

using namespace Engine;

namespace {

class TweenAllocationTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    TestSupport::EngineTest::SetUp();
    // A skip in SetUp keeps the test body from running, so a counter that stays at 0 cannot pass
    // as a result.
    if (!TWEEN_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the address sanitizer";
  }
  // The caller builds the std::function before this body starts, so an allocation made for it
  // stays out of the count.
  static long AllocationsDuring(const std::function<void()>& work) {
    g_allocations = 0;
    g_counting = true;
    work();
    g_counting = false;
    return g_allocations;
  }
};

TEST_F(TweenAllocationTest, TwoHundredRunningTweensAllocateNothingPerFrame) {
  std::vector<float> values(50, 0.0f);
  for (int i = 0; i < 50; ++i) {
    Transform* t = GameObject::Create("N")->transform();
    Tweens::MoveX(t, 5, 0.7f).SetLoops(-1, LoopType::Yoyo);
    Tweens::Scale(t, 2.0f, 0.9f).SetLoops(-1, LoopType::Restart).SetEase(Ease::OutBack);
    Tweens::ShakePosition(t, 1.3f, 2.0f).SetLoops(-1);
    // The vector got its full size at the start and does not grow, so this pointer stays valid
    // while the tween uses it.
    float* v = &values[static_cast<size_t>(i)];
    Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f).SetLoops(-1, LoopType::Incremental);
  }
  Frames(120);  // every tween has started and looped
  // Four endless tweens on each of 50 rounds make 200.
  ASSERT_EQ(Tweens::TotalPlaying(), 200);
  EXPECT_EQ(AllocationsDuring([] { Frames(60); }), 0);
}

TEST_F(TweenAllocationTest, AStreamOfShortTweensReusesThePool) {
  std::vector<Transform*> nodes;
  for (int i = 0; i < 20; ++i) nodes.push_back(GameObject::Create("N")->transform());
  int completed = 0;
  auto burst = [&] {
    for (int f = 0; f < 60; ++f) {
      for (int i = 0; i < 4; ++i) {
        // Steps through the 20 nodes four at a time, so a node comes round again after 5 frames,
        // about 0.083 s. Its tween takes 0.06 s with the delay and has completed by then.
        Transform* t = nodes[static_cast<size_t>((f * 4 + i) % 20)];
        Tweens::Kill(t);
        Tweens::LocalMove(t, {1, 2, 0}, 0.05f).SetDelay(0.01f).OnComplete([&completed] { ++completed; });
      }
      Frames(1);
    }
  };
  burst();  // grows the pool
  int before = completed;
  EXPECT_EQ(AllocationsDuring(burst), 0);
  // Guards against a zero count that merely means no tween ran.
  EXPECT_GT(completed, before);
}

}  // namespace
