/*
 * Holds a hanging body until the car is near, then makes it dynamic so that physics drops it. The
 * body reference doubles as the state: Awake fills it, Release clears it, and Update stops its
 * distance check once it is empty. Collisions are handled apart from that state, so the spike
 * kills on touch before, during and after its fall.
 */
#include "level/Spine.h"

#include <cmath>

#include "config/Consts.h"
#include "creatures/MascotController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/ObstacleProp.h"
#include "level/PropHelpers.h"
#include "vehicle/E_GameFailType.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarHarmController.h"
#include "vehicle/PlayerCarInfo.h"

namespace GameCode {

REGISTER_COMPONENT(Spine, "GameCode.Spine");

namespace {
// Without a level car the tagged object may be just a part of one, so its root stands for the
// whole.
Engine::Transform* FindCar() {
  if (PlayerCarController* car = PropHelpers::LevelCar()) return car->transform();
  Engine::GameObject* tagged = Engine::GameObject::FindWithTag(Consts::Tag_Player);
  return tagged ? tagged->transform()->root() : nullptr;
}
}  // namespace

void Spine::Awake() { _rb = GetComponent<Engine::Rigidbody2D>(); }

// Release needs the body that Awake fetched. With the check switched off the spike falls at once
// and never looks for a car.
void Spine::Start() {
  if (!_isCheckPlayer)
    Release();
  else
    _player = FindCar();
}

void Spine::Release() {
  if (Engine::Rigidbody2D* body = _rb.get()) body->SetBodyType(Engine::RigidbodyType2D::Dynamic);
  _rb = nullptr;
}

void Spine::Update() {
  if (!_isCheckPlayer || !_rb) return;
  if (!_player) _player = FindCar();
  if (!_player) return;
  // The distance is absolute, so a car on either side counts. With a reach of 10, a spike at x =
  // 50 drops for a car at 40.5 but not for one at exactly 40.
  if (std::fabs(_player->position().x - transform()->position().x) < _distanceToPlayerX) Release();
}

void Spine::OnCollisionEnter2D(const Engine::Collision2D& collision) {
  Engine::Collider2D* other = collision.collider.get();
  if (!other) return;
  Engine::GameObject* object = other->gameObject();
  if (object->CompareTag(Consts::Tag_Player)) {
    PlayerCarController* car = PropHelpers::CarOf(*other);
    PlayerCarHarmController* harm = car ? car->HarmController() : nullptr;
    if (!harm) return;
    // The hit is as large as the car's full health, so that one touch is enough; without car info
    // the current health serves instead.
    const float full = car->CarInfo() ? static_cast<float>(car->CarInfo()->HP()) : harm->CurHp();
    harm->Hit(full, &collision, E_GameFailType::GameFail_Hp_Zero);
  } else if (object->CompareTag(Consts::Tag_Prop)) {
    if (auto* mascot = object->GetComponent<MascotController>()) mascot->Death();
  } else if (object->CompareTag(Consts::Tag_Obstacle)) {
    if (auto* obstacle = object->GetComponent<ObstacleProp>()) obstacle->Death(&collision);
  }
}

void Spine::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_distanceToPlayerX", _distanceToPlayerX)("_isCheckPlayer", _isCheckPlayer);
}

}  // namespace GameCode
