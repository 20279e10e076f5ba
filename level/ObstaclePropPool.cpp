/*
 * Loads one obstacle prefab by its path and lends out copies of it through an ObjPool. The pool
 * exists only once Start has found the prefab; without it requests return null and returned
 * objects are ignored.
 */
#include "level/ObstaclePropPool.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "framework/Message.h"

namespace GameCode {

REGISTER_COMPONENT(ObstaclePropPool, "GameCode.ObstaclePropPool");

void ObstaclePropPool::Start() {
  Engine::GameObject* prefab = _obstacle.empty() ? nullptr : Engine::Resources::Load<Engine::GameObject>(_obstacle);
  if (!prefab) {
    GameCore::Message::Warning("ObstaclePropPool " + gameObject()->name() + ": no obstacle template \"" + _obstacle + "\"");
    return;
  }
  _pool = std::make_unique<GameCore::ObjPool<Engine::GameObject>>(prefab, 10, transform());
}

Engine::GameObject* ObstaclePropPool::RquestObj() { return _pool ? _pool->RquestObj() : nullptr; }

Engine::GameObject* ObstaclePropPool::RquestObj(float recycleTime) {
  Engine::GameObject* obj = RquestObj();
  if (!obj) return nullptr;
  // The timer keeps a Ref and tests it when it fires, because the copy may have been destroyed
  // while it was out.
  Engine::Ref<Engine::GameObject> taken = obj;
  Invoke("Recycle", recycleTime, [this, taken] {
    if (taken) RecycleObj(taken.get());
  });
  return obj;
}

// Also the way back for objects taken without a recycle time, which stay out until the caller
// returns them.
void ObstaclePropPool::RecycleObj(Engine::GameObject* obj) {
  if (_pool) _pool->RecycleObj(obj);
}

void ObstaclePropPool::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_obstacle", _obstacle)("audoRecycleTime", audoRecycleTime);
}

}  // namespace GameCode
