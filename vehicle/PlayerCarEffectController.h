#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace GameCode {

// The exhaust smoke and the three boost effects; while a boost shows, the smoke hides.
class PlayerCarEffectController : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::ParticleSystem> _effect_SmokeWhite;
  float _smokeWhite_Emission = 3;
  Engine::Ref<Engine::GameObject> _nitcogenEffect;
  Engine::Ref<Engine::GameObject> _supperEffect;
  Engine::Ref<Engine::GameObject> _jetEffect;
  Engine::Ref<Engine::ParticleSystem> _effect_Ground;

  // Each decides the smoke alone: hiding one boost shows the smoke even while another
  // is still shown.
  void UpdateNitcogenEffect(bool isShow) { Show(_nitcogenEffect, isShow); }
  void UpdateSupperEffect(bool isShow) { Show(_supperEffect, isShow); }
  void UpdateJetEffect(bool isShow) { Show(_jetEffect, isShow); }
  void UpdateCarSmokeWhite();

  void Describe(Engine::Fields& fields) override;

 private:
  void Show(const Engine::Ref<Engine::GameObject>& effect, bool isShow);
};

}  // namespace GameCode
