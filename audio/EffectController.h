#pragma once
#include "audio/EffectMode.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
class ParticleSystem;
}  // namespace Engine

namespace GameCode {

class EffectManager;

// On each effect template: starts and stops its animation and emission, and goes back
// to its pool after AutoRecycleTime seconds (-1: when its owner returns it, or when
// its object is hidden).
class EffectController : public Engine::Behaviour {
 public:
  EffectMode Mode() const { return _mode; }

  void Init(EffectManager* pool);
  void Play();
  void Reset();
  void RecycleSelf();

  void OnDisable() override;
  void Describe(Engine::Fields& fields) override;

  EffectMode _mode = EffectMode::Clash;
  Engine::Ref<Engine::Animator> _animator;
  Engine::Ref<Engine::ParticleSystem> _particle;
  float AutoRecycleTime = 1.5f;

 private:
  Engine::ParticleSystem* _missionModule = nullptr;
  EffectManager* ower = nullptr;
};

}  // namespace GameCode
