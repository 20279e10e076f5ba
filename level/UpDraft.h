#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
class Collider2D;
class SpriteRenderer;
}  // namespace Engine

namespace GameCode {

// A column of rising air: its area force (the collider's effector) lifts what is inside
// while it is on. With an interval it blows for `_forceDuration` seconds, rests for
// `_forceInterval`, and so on; with no interval it always blows.
class UpDraft : public Engine::Behaviour {
 public:
  float _forceInterval = 0;
  float _forceDuration = 2;
  float timer = 0;

  bool IsAction() const { return _isAction; }
  void SwitchOn();
  void SwitchOff();

  void Awake() override;
  void Start() override;
  void Update() override;
  void Describe(Engine::Fields& fields) override;

 private:
  void FadeTo(float alpha);

  Engine::Ref<Engine::Animator> _animator;
  Engine::Ref<Engine::Collider2D> _collider;
  Engine::Ref<Engine::SpriteRenderer> _render;
  bool _isAction = false;
};

}  // namespace GameCode
