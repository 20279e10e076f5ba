#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace GameCode {

class GoldTweenPool;

// One flying reward icon: plays a flight and hands itself back to its pool at the end.
class GoldTween : public Engine::Behaviour {
 public:
  // Flight time of the list style.
  float durtuation = 0.5f;

  void Awake() override;
  void Init(GoldTweenPool* owner);
  void PlayTween_List(Engine::Vector2 targetpos, float delay);
  void PlayTween_Range(Engine::Vector2 targetpos, float delay);
  void PlayMoveScale(Engine::Vector3 targetpos, Engine::Vector3 targetScale, Engine::Vector3 startPos, float delay);
  bool InFlight() const { return _inFlight; }

  void Describe(Engine::Fields& fields) override;

 private:
  void Recycle();

  Engine::Ref<Engine::Image> _image;
  Engine::Ref<Engine::RectTransform> rectTransform;
  Engine::Ref<GoldTweenPool> pool;
  bool _inFlight = false;
};

}  // namespace GameCode
