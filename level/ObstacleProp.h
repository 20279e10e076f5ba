#pragma once
#include "creatures/BaseProp.h"
#include "engine/core/Ref.h"

namespace Engine {
class AudioClip;
class Collider2D;
class Explodable;
class Rigidbody2D;
class Sprite;
class SpriteRenderer;
struct Collision2D;
struct Vector2;
}  // namespace Engine

namespace GameCode {

// A breakable obstacle (a crate, a plank wall): every contact costs it the kinetic
// energy the bodies bring; below half its HP it looks damaged, at zero it shatters
// into fragments that fly apart and are cleared away. The boss breaks it at once.
class ObstacleProp : public BaseProp {
 public:
  Engine::Ref<Engine::AudioClip> _destroyClip;
  float DamageReductionRate = 1;
  float _hp = 50;
  float halfHp = 25;
  Engine::Ref<Engine::Sprite> _replaceSprite;
  float force = 200;
  float forceRadius = 1;
  float upliftModifer = 0;

  // Breaks it; `contact` (may be null) says where the push comes from. Once only.
  void Death(const Engine::Collision2D* contact);
  bool IsDead() const { return _dead; }
  bool ShowsDamage() const { return _damaged; }

  void Awake() override;
  void Start() override;
  void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
  void Describe(Engine::Fields& fields) override;

  // The storage key of the once-per-device crash shake.
  static constexpr const char* kShowCrashEffectKey = "ShowCrashEffect";

 protected:
  GameCore::AwardType _AwardType() const override { return GameCore::AwardType::Levle; }

 private:
  // Shatters and pushes the pieces away from `point`.
  void Shatter(Engine::Vector2 point);

  Engine::Ref<Engine::Rigidbody2D> _rb;
  Engine::Ref<Engine::SpriteRenderer> _selfRender;
  Engine::Ref<Engine::Explodable> _explodable;
  Engine::Ref<Engine::Collider2D> _selfCollider;
  bool _dead = false;
  bool _damaged = false;
};

}  // namespace GameCode
