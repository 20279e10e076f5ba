#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/ObjPool.h"

namespace GameCode {

class ObstacleProp;

// Copies of one obstacle template kept for reuse, under this object.
class ObstaclePropPool : public Engine::Behaviour {
 public:
  // The obstacle template's resource path.
  std::string _obstacle;
  float audoRecycleTime = 10;

  Engine::GameObject* RquestObj();
  // Taken, and back in the pool after `recycleTime` seconds.
  Engine::GameObject* RquestObj(float recycleTime);
  void RecycleObj(Engine::GameObject* obj);
  size_t IdleCount() const { return _pool ? _pool->IdleCount() : 0; }

  void Start() override;
  void Describe(Engine::Fields& fields) override;

 private:
  std::unique_ptr<GameCore::ObjPool<Engine::GameObject>> _pool;
};

}  // namespace GameCode
