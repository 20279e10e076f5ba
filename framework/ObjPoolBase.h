#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/IPool.h"

namespace GameCore {

// Idle objects on a stack, copies of one template; never destroyed by the pool.
template <class T>
class ObjPoolBase : public IPool<T> {
 public:
  explicit ObjPoolBase(T* prefab, int count = 0) : m_Count(count), m_Prefab(prefab) {}

  // Only sets how many to make in advance; starts nothing.
  void Preheaet(int count) override { m_Count = count; }
  // Makes the advance copies, one a frame.
  virtual Engine::Routine Preheaet() = 0;

  size_t IdleCount() const { return m_Pool.size(); }

 protected:
  static Engine::GameObject* ObjectOf(T* obj) {
    if constexpr (std::is_same_v<T, Engine::GameObject>) {
      return obj;
    } else {
      return obj ? obj->gameObject() : nullptr;
    }
  }
  T* Copy() const {
    if (!m_Prefab) return nullptr;
    return Engine::Instantiate(*m_Prefab.get());
  }

  std::vector<Engine::Ref<T>> m_Pool;  // a stack: the back is the top
  int m_Count = 0;
  Engine::Ref<T> m_Prefab;
  // The pre-making routine runs on the routine host and must notice a pool that went away.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 public:
  ~ObjPoolBase() override { *alive_ = false; }
};

}  // namespace GameCore
