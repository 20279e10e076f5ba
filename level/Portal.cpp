/*
 * Carries the player's car from this portal to its pair and slows time for a moment. The trigger
 * callbacks count the player colliders inside and remember the car; Update waits until the car is
 * past the centre and then calls Transfer. The two ends work together through IsActivate: Transfer
 * shuts the pair, and the pair's own OnTriggerExit2D opens it again.
 */
#include "level/Portal.h"

#include "config/Consts.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/IEnumeratorManager.h"
#include "framework/Message.h"
#include "level/PropHelpers.h"
#include "vehicle/PlayerCarController.h"

namespace GameCode {

REGISTER_COMPONENT(Portal, "GameCode.Portal");

void Portal::Start() {
  if (_ower) return;
  GameCore::Message::Warning("Portal " + PropHelpers::ObjectPath(gameObject()) + " has no paired portal; it is left out");
  gameObject()->SetActive(false);
}

void Portal::OnTriggerEnter2D(Engine::Collider2D& other) {
  if (!other.gameObject()->CompareTag(Consts::Tag_Player)) return;
  // Counts colliders, not cars: with two tagged colliders the count goes 1, 2 and back to 0, and
  // only the last exit reopens the portal.
  ++triggerCount;
  if (PlayerCarController* car = PropHelpers::CarOf(other)) _player = car;
}

void Portal::OnTriggerExit2D(Engine::Collider2D& other) {
  if (!other.gameObject()->CompareTag(Consts::Tag_Player)) return;
  if (--triggerCount <= 0) {
    // An exit without a counted enter would leave -1, and the next enter would then not register
    // as a car inside.
    triggerCount = 0;
    IsActivate = true;
  }
}

void Portal::Update() {
  if (triggerCount <= 0 || isTransfer || !IsActivate) return;
  PlayerCarController* car = _player.get();
  if (!car || !_ower) return;
  // Works from left to right only: with the portal at x = 10, a car at 9.8 waits and one at 10.2
  // with positive speed is moved.
  if (car->Speed() > 0 && car->transform()->position().x > transform()->position().x) Transfer();
}

void Portal::Transfer() {
  PlayerCarController* car = _player.get();
  Portal* pair = _ower.get();
  // Blocks Update from transferring again until the slow motion ends.
  isTransfer = true;
  IsActivate = true;
  // Shut before the car is moved, so the pair's Update cannot send it straight back.
  pair->IsActivate = false;
  pair->isTransfer = false;
  // The whole car moves: its root, and every body under it by the same step.
  Engine::Transform* root = car->transform()->root();
  const Engine::Vector3 from = root->position();
  const Engine::Vector3 to = pair->transform()->position();
  // With the root at (10, 2) and the pair at (50, 5) the shift is (40, 3), so a wheel at (11, 1)
  // lands at (51, 4) and the car keeps its shape.
  const Engine::Vector2 shift{to.x - from.x, to.y - from.y};
  const auto bodies = root->gameObject()->GetComponentsInChildren<Engine::Rigidbody2D>();
  for (Engine::Rigidbody2D* body : bodies) body->SetPosition(body->position() + shift);
  // Without bodies the root is moved directly and keeps its own z.
  if (bodies.empty()) root->SetPosition({to.x, to.y, from.z});
  Engine::Time::SetTimeScale(_timeScale);
  _slowMotion = true;
  // The shared host keeps the routine independent of this portal's life; the portal runs it itself
  // only when there is no host.
  if (GameCore::IEnumeratorManager* host = GameCore::IEnumeratorManager::Instance())
    host->Start_NewCoroutine(SlowMotion(this, _timeScaleDuration));
  else
    StartCoroutine(SlowMotion(this, _timeScaleDuration));
}

Engine::Routine Portal::SlowMotion(Engine::Ref<Portal> portal, float seconds) {
  // Waits in real time: at a time scale of 0.1, a scaled wait of 0.5 seconds would last 5.
  co_await Engine::WaitForSecondsRealtime{seconds};
  // A portal that went with its level ended its slow motion then; the game may be in
  // another level's by now.
  if (!portal || !portal->_slowMotion) co_return;
  Engine::Time::SetTimeScale(1);
  portal->_slowMotion = false;
  portal->isTransfer = false;
}

void Portal::OnDestroy() {
  // The level left during the slow motion: the next one starts at normal speed.
  if (_slowMotion) Engine::Time::SetTimeScale(1);
  _slowMotion = false;
}

void Portal::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("IsActivate", IsActivate)("_ower", _ower)("_timeScale", _timeScale)("_timeScaleDuration", _timeScaleDuration);
}

}  // namespace GameCode
