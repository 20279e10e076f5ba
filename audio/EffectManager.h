/*
 * Declares the shared manager that lends visual effects from one pool per kind. Play may return
 * null, so callers check the result, and a borrowed effect goes back through Recycle.
 */
#pragma once
#include <map>
#include <memory>

#include "audio/EffectController.h"
#include "audio/EffectMode.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "framework/ObjPool.h"
#include "framework/SingletonTemplate.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace GameCode {

class EffectController;

// Hands out pooled visual effects by kind, in the world or under an interface parent.
class EffectManager : public GameCore::SingletonTemplate<EffectManager> {
 public:
  void Init() override;
  EffectController* Play(EffectMode mode, Engine::Vector3 position);
  EffectController* Play(EffectMode mode, Engine::Transform* parent, bool isNormal);
  void Recycle(EffectMode mode, EffectController* controller);

  // Tells a kind without a template from one whose effects are all in use; IdleCount gives 0 for
  // both.
  bool HasPool(EffectMode mode) const { return _allFxPool.count(mode) > 0; }
  size_t IdleCount(EffectMode mode) const;
  Engine::GameObject* root() const { return _root.get(); }

 private:
  EffectController* Take(EffectMode mode);

  std::map<EffectMode, std::unique_ptr<GameCore::ObjPool<EffectController>>> _allFxPool;
  Engine::Ref<Engine::GameObject> _root;
};

}  // namespace GameCode
