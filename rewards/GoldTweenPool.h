#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "framework/ObjPool.h"
#include "rewards/GetType.h"
#include "rewards/GoldTween.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace GameCode {

// Owns a pool of reward icons and starts their flights into a counter. Positions are
// world positions of the interface layer.
class GoldTweenPool : public Engine::Behaviour {
 public:
  static constexpr int kMaxIcons = 10;
  static constexpr float kIconInterval = 0.1f;

  // The icon template: an object of the layout under this one.
  Engine::Ref<GoldTween> goldTemplate;
  // Half-size of the scatter box of the range style.
  Engine::Vector2 rangeOffect{50, 50};

  void Awake() override;
  void Describe(Engine::Fields& fields) override;

  // From a world object, projected through `camera` onto the screen.
  void PlayGetGoldTween(Engine::Transform* origin, Engine::Transform* target, Engine::Camera* camera, int goldCount,
                        GetType showTypw);
  // From an interface element.
  void PlayGetGoldTweenFromUI(Engine::Transform* origin, Engine::Transform* target, int goldCount, GetType showTypw);
  // The template itself flies from `startPos` into `target`, taking its scale.
  void PlayLvBoxAnim(Engine::Transform* target, Engine::Vector3 startPos, float duration);
  void RecycleGold(GoldTween* gold);

  // Icons currently flying, for tests and the benchmark.
  int InFlightCount() const { return _inFlight; }
  size_t IdleCount() const { return goldTweenPool ? goldTweenPool->IdleCount() : 0; }

 private:
  void Burst(Engine::Vector3 start, Engine::Transform* target, int goldCount, GetType showTypw);

  std::unique_ptr<GameCore::ObjPool<GoldTween>> goldTweenPool;
  int _inFlight = 0;
};

}  // namespace GameCode
