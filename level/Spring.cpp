/*
 * Turns a wheel's impact into an upward push on the car's body. The collision handler filters for
 * wheels, finds the car and its body, and passes the first contact's impulse through ForceFor. The
 * result is stored for LastForce, applied, and followed by the opening animation and a log line.
 */
#include "level/Spring.h"

#include <algorithm>

#include "config/Consts.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "framework/Message.h"
#include "level/PropHelpers.h"
#include "vehicle/PlayerCarController.h"

namespace GameCode {

REGISTER_COMPONENT(Spring, "GameCode.Spring");

void Spring::Awake() { _animator = GetComponent<Engine::Animator>(); }

// With the default values an impulse of 600 gives 300, while 3000 would give 1500 and is cut to
// 1000. There is no lower limit.
float Spring::ForceFor(float normalImpulse) const { return std::min(normalImpulse * _forceRate, _maxForce); }

void Spring::OnCollisionEnter2D(const Engine::Collision2D& collision) {
  Engine::Collider2D* other = collision.collider.get();
  if (!other || !other->gameObject()->CompareTag(Consts::Tag_PlayerWheel)) return;
  PlayerCarController* car = PropHelpers::CarOf(*other);
  Engine::Rigidbody2D* body = car ? car->RB() : nullptr;
  if (!body) return;
  // A collision without contact points counts as zero impulse: the pad still opens and logs, but
  // gives no push.
  const float impulse = collision.contactCount > 0 ? collision.GetContact(0).normalImpulse : 0.0f;
  const float f = ForceFor(impulse);
  _lastForce = f;
  body->AddForce({0, f}, Engine::ForceMode2D::Force);
  if (_animator) _animator->SetTrigger("Open");
  GameCore::Message::Log("弹簧提供forece" + PropHelpers::FloatText(f));
}

void Spring::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_maxForce", _maxForce)("_forceRate", _forceRate);
}

}  // namespace GameCode
