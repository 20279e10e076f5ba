/*
 * Wears an obstacle down with each contact and breaks it into pieces that are pushed apart. Awake
 * fetches the sibling components and Start derives the half-HP mark; after that collisions drive
 * it. OnCollisionEnter2D takes off HP and then either swaps the sprite or calls Death, while a
 * boss contact goes straight to Shatter. Both ways set _dead first, and that flag makes later
 * contacts and Death calls do nothing.
 */
#include "level/ObstacleProp.h"

#include "config/Consts.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Explodable.h"
#include "engine/physics/ExplosionForce.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/MathfHerlper.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/ReplayMode.h"
#include "level/LevelController.h"
#include "level/PropHelpers.h"

namespace GameCode {

REGISTER_COMPONENT(ObstacleProp, "GameCode.ObstacleProp");

void ObstacleProp::Awake() {
  _rb = GetComponent<Engine::Rigidbody2D>();
  _selfRender = GetComponent<Engine::SpriteRenderer>();
  _explodable = GetComponent<Engine::Explodable>();
  _selfCollider = GetComponent<Engine::Collider2D>();
}

void ObstacleProp::Start() {
  // Worked out from the actual _hp, so the member's default of 25 only fits the default 50 HP.
  halfHp = _hp * 0.5f;
  if (!_selfRender || !_selfRender->sprite) {
    // An obstacle nobody can see would be a wall out of nowhere: leave it out.
    GameCore::Message::Warning("ObstacleProp " + PropHelpers::ObjectPath(gameObject()) + " has no sprite; it is left out");
    gameObject()->SetActive(false);
  }
}

void ObstacleProp::OnCollisionEnter2D(const Engine::Collision2D& collision) {
  if (_dead) return;
  Engine::Rigidbody2D* other = collision.rigidbody.get();
  // The layer number becomes one bit of the mask: layer 3 is tested as 1u << 3, which is 8. A
  // contact without a rigidbody cannot be the boss and takes the ordinary path.
  if (other && (Consts::Layer_Boss().value() & (1u << other->gameObject()->layer())) != 0) {
    // The boss smashes through: no HP, no sound, no shake.
    _dead = true;
    // The point of the obstacle's bounds nearest the boss, so the pieces are pushed from the side
    // it came from.
    const Engine::Vector2 at = _selfCollider ? _selfCollider->bounds().ClosestPoint(other->position())
                                             : Engine::Vector2(transform()->position());
    Shatter(at);
    return;
  }
  // With 50 HP and a rate of 0.5, energies of 60 and 0 cost 30 HP. The 20 left are below the half
  // mark of 25, so the sprite changes; a second such hit gives -10 and breaks it.
  const float harm = (GameCore::MathfHerlper::GetRigidbodyKineticEnergy(other) + GameCore::MathfHerlper::GetRigidbodyKineticEnergy(_rb.get())) *
                     DamageReductionRate;
  _hp -= harm;
  if (_hp <= 0) {
    Death(&collision);
  } else if (_hp < halfHp && !_damaged) {
    // Set even when there is no replacement sprite, so the damaged state is entered once either
    // way.
    _damaged = true;
    if (_selfRender && _replaceSprite) _selfRender->sprite = _replaceSprite;
  }
}

void ObstacleProp::Death(const Engine::Collision2D* contact) {
  // A spike and a contact may both break it in one step; it breaks once.
  if (_dead) return;
  _dead = true;
  // A missing key reads as 0, meaning the effect has not been shown yet. In a replay the event
  // still fires, but the key stays unwritten.
  if (Engine::PlayerPrefs::GetInt(kShowCrashEffectKey, 0) == 0) {
    // The first crash effect is the player's to see; a replay keeps it for them.
    if (!ReplayMode::Active()) Engine::PlayerPrefs::SetInt(kShowCrashEffectKey, 1);
    if (GameCore::EventSystem* bus = GameCore::Game::EventSystem()) bus->InvokeEvent(EventKey::UI::ShowCrashEffect);
  }
  Engine::Vector2 at = transform()->position();
  if (Engine::Transform* from = contact ? contact->transform() : nullptr)
    at = _selfCollider ? _selfCollider->bounds().ClosestPoint(from->position()) : at;
  // Copied before Shatter, so the place of the sound does not depend on what the explosion does to
  // this object.
  const Engine::Vector3 position = transform()->position();
  Shatter(at);
  PropHelpers::PlayAt(_destroyClip.get(), position);
}

void ObstacleProp::Shatter(Engine::Vector2 point) {
  // Comes before the push, which needs the pieces to be there already.
  if (_explodable) _explodable->Explode();
  LevelController* level = LevelController::Instance();
  auto* push = level ? dynamic_cast<Engine::ExplosionForce*>(level->ExplosionForceController()) : nullptr;
  // The level's own force component does the push when it is active. Otherwise the static Push
  // does the same job with that component's layer mask, or with all layers when there is no
  // component.
  if (push && push->isActiveAndEnabled())
    push->doExplosion(point, force, forceRadius, upliftModifer);
  else
    Engine::ExplosionForce::Push(point, force, forceRadius, upliftModifer, push ? push->layerMask : Engine::LayerMask(~0u));
}

void ObstacleProp::Describe(Engine::Fields& fields) {
  BaseProp::Describe(fields);
  fields("_destroyClip", _destroyClip)("DamageReductionRate", DamageReductionRate)("_hp", _hp)(
      "_replaceSprite", _replaceSprite)("force", force)("forceRadius", forceRadius)("upliftModifer", upliftModifer);
}

}  // namespace GameCode
