/*
 * Collects callbacks from other threads in one mutex-guarded queue shared by the whole process and
 * runs them in the order added when RunQueued is called.
 */
#include "monetization/ThreadedCallbackManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"

namespace GameCode {

REGISTER_COMPONENT(ThreadedCallbackManager, "GameCode.ThreadedCallbackManager");

std::mutex& ThreadedCallbackManager::Lock() {
  static std::mutex lock;
  return lock;
}

std::vector<std::function<void()>>& ThreadedCallbackManager::Queue() {
  static std::vector<std::function<void()>> queue;
  return queue;
}

void ThreadedCallbackManager::AddCallback(std::function<void()> action) {
  if (!action) return;
  std::lock_guard<std::mutex> guard(Lock());
  Queue().push_back(std::move(action));
}

void ThreadedCallbackManager::RunQueued() {
  std::vector<std::function<void()>> run;
  {
    std::lock_guard<std::mutex> guard(Lock());
    // The swap empties the queue under the lock and the actions run after its release, so an
    // action may call AddCallback without deadlock; what it adds waits for the next RunQueued.
    run.swap(Queue());
  }
  for (auto& action : run) {
    try {
      action();
    } catch (const std::exception& e) {
      Engine::Debug::LogException(e);
    }
  }
}

void ThreadedCallbackManager::Clear() {
  std::lock_guard<std::mutex> guard(Lock());
  Queue().clear();
}

}  // namespace GameCode
