#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/Subsystem.h"
#include "support/EngineFixture.h"

namespace {

int g_lateStarts = 0;

template <int N>
class Late : public Engine::Subsystem {
 public:
  void FrameStart() override { ++g_lateStarts; }
};

// On its first frame it brings twenty more subsystems to life, as a click that starts
// the first tween brings the tween manager: the list the frame walks grows underneath.
class Spawner : public Engine::Subsystem {
 public:
  void FrameStart() override {
    if (spawned) return;
    spawned = true;
    Spawn(std::make_integer_sequence<int, 20>{});
  }
  bool spawned = false;

 private:
  template <int... N>
  static void Spawn(std::integer_sequence<int, N...>) {
    (Engine::Runtime::Get().GetSubsystem<Late<N>>(), ...);
  }
};

using SubsystemTest = TestSupport::EngineTest;

TEST_F(SubsystemTest, ASubsystemCreatedDuringTheFrameJoinsFromTheNextOne) {
  g_lateStarts = 0;
  Engine::Runtime::Get().GetSubsystem<Spawner>();
  Frames(1);
  EXPECT_TRUE(Engine::Runtime::Get().GetSubsystem<Spawner>().spawned);
  EXPECT_EQ(g_lateStarts, 0);
  Frames(1);
  EXPECT_EQ(g_lateStarts, 20);
}

}  // namespace
