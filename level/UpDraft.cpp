/*
 * Switches an air column on and off by a single timer. The animator and collider change at once,
 * while the sprite fades over half a second. Start switches the column on, and Update then
 * alternates the two phases, using the action flag to choose which limit the timer is held
 * against.
 */
#include "level/UpDraft.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace GameCode {

REGISTER_COMPONENT(UpDraft, "GameCode.UpDraft");

void UpDraft::Awake() {
  _animator = GetComponent<Engine::Animator>();
  _collider = GetComponent<Engine::Collider2D>();
  _render = GetComponent<Engine::SpriteRenderer>();
}

void UpDraft::Start() { SwitchOn(); }

void UpDraft::FadeTo(float alpha) {
  Engine::SpriteRenderer* render = _render.get();
  if (!render) return;
  // A fade still running would go on writing the same alpha, so it is stopped before the new one
  // starts from the current value.
  Engine::Tweens::Kill(render);
  // The fade can outlast the renderer, so both callbacks hold a reference and test it before each
  // use.
  Engine::Ref<Engine::SpriteRenderer> ref = render;
  Engine::Tweens::Fade(
      render, [ref] { return ref ? ref->color.a : 0.0f; },
      [ref](float a) {
        if (ref) ref->color.a = a;
      },
      alpha, 0.5f);
}

void UpDraft::SwitchOn() {
  if (_animator) _animator->SetEnabled(true);
  if (_collider) _collider->SetEnabled(true);
  FadeTo(1);
  _isAction = true;
}

void UpDraft::SwitchOff() {
  if (_animator) _animator->SetEnabled(false);
  if (_collider) _collider->SetEnabled(false);
  FadeTo(0);
  _isAction = false;
}

void UpDraft::Update() {
  // With no interval the timer stands still, and a column switched off from outside comes back on
  // at the next update.
  if (_forceInterval == 0) {
    if (!_isAction) SwitchOn();
    return;
  }
  // An interval of 3 and a duration of 2 give a cycle of about 5 seconds. Each switch sets the
  // timer back to zero and drops the overshoot, so phases run up to a frame long.
  timer += Engine::Time::deltaTime();
  if (_isAction) {
    if (timer > _forceDuration) {
      SwitchOff();
      timer = 0;
    }
  } else if (timer >= _forceInterval) {
    SwitchOn();
    timer = 0;
  }
}

void UpDraft::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_forceInterval", _forceInterval)("_forceDuration", _forceDuration);
}

}  // namespace GameCode
