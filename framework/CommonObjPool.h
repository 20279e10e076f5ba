/*
 * Object pool that reuses idle objects last in, first out, and copies the prefab when none is
 * left. A positive count starts a coroutine that fills the pool one copy per frame, so requests
 * may arrive before it is full. Requesting takes an object out of the list and recycling puts it
 * back; the pool keeps no list of objects in use.
 */
#pragma once
#include <algorithm>

#include "engine/core/Transform.h"
#include "framework/IEnumeratorManager.h"
#include "framework/Message.h"
#include "framework/ObjPoolBase.h"

namespace GameCore {

// A pool whose objects live under a root transform while idle.
template <class T>
class CommonObjPool : public ObjPoolBase<T> {
  using Base = ObjPoolBase<T>;

 public:
  explicit CommonObjPool(T* prefab) : CommonObjPool(prefab, 0) {}
  CommonObjPool(T* prefab, int count) : Base(prefab, count) { StartPreheat(); }
  CommonObjPool(T* prefab, int count, Engine::Transform* parent) : Base(prefab, count) {
    // Set before the preheat starts, so the routine finds the root from its first copy on.
    root = parent;
    StartPreheat();
  }

  Engine::Routine Preheaet() override { return PreheatRun(this, this->alive_); }
  using Base::Preheaet;

  T* RquestObj() override {
    T* obj = nullptr;
    while (!obj && !this->m_Pool.empty()) {
      obj = this->m_Pool.back().get();  // one destroyed behind our back is skipped
      this->m_Pool.pop_back();
    }
    if (!obj) obj = this->Copy();
    if (!obj) return nullptr;
    Engine::GameObject* go = Base::ObjectOf(obj);
    go->SetActive(true);
    go->SetName(this->m_Prefab ? Base::ObjectOf(this->m_Prefab.get())->name() : go->name());
    if (root) go->transform()->SetParent(root.get(), true);
    return obj;
  }

  void RecycleObj(T* obj) override {
    auto& pool = this->m_Pool;
    // A second recycle of an idle object is ignored; otherwise two requests could hand out the
    // same object. Null skips this scan and reaches the error below.
    if (obj && std::any_of(pool.begin(), pool.end(), [obj](const Engine::Ref<T>& r) { return r.get() == obj; }))
      return;
    if (!obj) {
      Message::Error("无法回收NUll类型的物体");
      return;
    }
    Engine::GameObject* go = Base::ObjectOf(obj);
    if (root) go->transform()->SetParent(root.get(), true);
    pool.push_back(obj);
    go->SetActive(false);
  }

  Engine::Ref<Engine::Transform> root;

 private:
  void StartPreheat() {
    if (this->m_Count > 0) IEnumeratorManager::Instance()->Start_NewCoroutine(Preheaet());
  }

  // Static, with its own share of the alive flag: the coroutine can outlast the pool, so the flag
  // is tested after each resume before the pool is touched.
  static Engine::Routine PreheatRun(CommonObjPool* pool, std::shared_ptr<bool> alive) {
    for (int i = 0; *alive && i < pool->m_Count; ++i) {
      T* copy = pool->Copy();
      if (!copy) co_return;
      Engine::GameObject* go = Base::ObjectOf(copy);
      go->SetName(Base::ObjectOf(pool->m_Prefab.get())->name());
      pool->m_Pool.push_back(copy);
      if (pool->root) {
        go->transform()->SetParent(pool->root.get(), true);
        go->SetActive(false);
      }
      co_await Engine::NextFrame{};
    }
  }
};

}  // namespace GameCore
