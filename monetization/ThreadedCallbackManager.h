#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Behaviour.h"

namespace GameCode {

// Hands work from the ad network's thread to the game's: AddCallback may be called from
// any thread; the queued actions run on the main thread in this component's update.
class ThreadedCallbackManager : public Engine::Behaviour {
 public:
  static void AddCallback(std::function<void()> action);
  // Runs what is queued now (the component's update does this every frame).
  static void RunQueued();
  // Drops what is queued (a new run in the same process).
  static void Clear();

  int ExecutionOrder() const override { return -1000; }
  void Update() override { RunQueued(); }

 private:
  static std::mutex& Lock();
  static std::vector<std::function<void()>>& Queue();
};

}  // namespace GameCode
