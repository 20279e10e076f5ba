#pragma once
#include <memory>
#include <mutex>

namespace GameCore {

// A plain single instance, made on first request. Its owner calls Init() once.
template <class T>
class SingletonTemplate {
 public:
  virtual ~SingletonTemplate() = default;

  static T* GetInstance() {
    // Every caller is on the main thread; the lock only serialises the creation.
    if (!instance) {
      std::lock_guard<std::mutex> guard(sysLock);
      instance = std::make_unique<T>();
    }
    return instance.get();
  }

  virtual void Init() {}

  // Drops the instance so that the next request makes a fresh one (tests, restarts).
  static void DestroyInstance() { instance.reset(); }

 protected:
  static inline std::unique_ptr<T> instance;
  static inline std::mutex sysLock;
};

}  // namespace GameCore
