/*
 * Runs one pooled visual effect from start to return. The pool's owner calls Init before Play,
 * which gives the effect the way back that RecycleSelf and OnDisable use; without an owner both do
 * nothing. Recycle on the owner calls Reset before the effect rests in its pool.
 */
#include "audio/EffectController.h"

#include "audio/EffectManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace GameCode {

REGISTER_COMPONENT(EffectController, "GameCode.EffectController");

void EffectController::Init(EffectManager* pool) {
  ower = pool;
  _missionModule = _particle.get();
}

void EffectController::Play() {
  if (Engine::Animator* animator = _animator.get()) animator->SetEnabled(true);
  if (Engine::ParticleSystem* particle = _particle.get()) {
    // Reset switched emission off when the effect was last returned; Clear drops particles left
    // from that use.
    particle->emissionEnabled = true;
    particle->Clear();
    particle->Play();
  }
  if (AutoRecycleTime != -1) Invoke("RecycleSelf", AutoRecycleTime, [this] { RecycleSelf(); });
}

void EffectController::Reset() {
  if (Engine::Animator* animator = _animator.get()) animator->SetEnabled(false);
  // The raw pointer is used only while the reference still finds its particle system.
  if (_missionModule && _particle) _missionModule->emissionEnabled = false;
}

void EffectController::RecycleSelf() {
  if (ower) ower->Recycle(Mode(), this);
}

void EffectController::OnDisable() {
  // Timed effects are left to their timer.
  if (AutoRecycleTime == -1 && ower) ower->Recycle(Mode(), this);
}

void EffectController::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_mode", _mode)("_animator", _animator)("_particle", _particle)("AutoRecycleTime", AutoRecycleTime);
}

}  // namespace GameCode
