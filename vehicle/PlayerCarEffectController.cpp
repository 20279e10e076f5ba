/*
 * Switches a boost effect object on or off and the white smoke the opposite way within the same
 * call. The smoke's emission is separate: the stored value reaches the particle system only when
 * UpdateCarSmokeWhite runs.
 */
#include "vehicle/PlayerCarEffectController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace GameCode {

REGISTER_COMPONENT(PlayerCarEffectController, "GameCode.PlayerCarEffectController");

void PlayerCarEffectController::Show(const Engine::Ref<Engine::GameObject>& effect, bool isShow) {
  // An unset effect is skipped, yet the smoke below still switches.
  if (Engine::GameObject* go = effect.get()) go->SetActive(isShow);
  // Toggles the smoke's whole object, so isShow = false brings it back.
  if (Engine::ParticleSystem* smoke = _effect_SmokeWhite.get()) smoke->gameObject()->SetActive(!isShow);
}

void PlayerCarEffectController::UpdateCarSmokeWhite() {
  if (Engine::ParticleSystem* smoke = _effect_SmokeWhite.get()) smoke->rateOverDistance = _smokeWhite_Emission;
}

void PlayerCarEffectController::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_effect_SmokeWhite", _effect_SmokeWhite)("_smokeWhite_Emission", _smokeWhite_Emission)(
      "_nitcogenEffect", _nitcogenEffect)("_supperEffect", _supperEffect)("_jetEffect", _jetEffect)(
      "_effect_Ground", _effect_Ground);
}

}  // namespace GameCode
