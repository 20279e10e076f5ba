/*
 * Moves the camera after the car in LateUpdate, once the frame's Update calls are done. Target()
 * finds the car through PlayerManager, or else by the Player tag, and caches it while the
 * reference holds.
 */
#include "vehicle/TestTrackCamera.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/Game.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_COMPONENT(TestTrackCamera, "GameCode.TestTrackCamera");

void TestTrackCamera::Start() { Target(); }

Engine::Transform* TestTrackCamera::Target() {
  if (_target) return _target.get();
  if (PlayerManager* manager = GameCore::Game::PlayerManager())
    if (PlayerCarController* car = manager->CurPlayerCar()) _target = car->transform();
  if (!_target)
    if (Engine::GameObject* player = Engine::GameObject::FindWithTag("Player")) _target = player->transform();
  return _target.get();
}

void TestTrackCamera::LateUpdate() {
  Engine::Transform* target = Target();
  if (!target) {
    // Without a target the camera stays put, and the next car found is jumped to again.
    _snapped = false;
    return;
  }
  Engine::Vector3 here = transform()->position();
  Engine::Vector3 car = target->position();
  // Keeping the camera's own z means it follows in x and y only.
  Engine::Vector3 wanted{car.x + offset.x, car.y + offset.y, here.z};
  if (!_snapped) {
    // The first frame with a car jumps straight to it.
    transform()->SetPosition(wanted);
    _snapped = true;
    return;
  }
  // The exponential makes the easing independent of frame rate: at followRate 6 and a 1/60 s
  // frame, t is about 0.095.
  const float t = 1.0f - std::exp(-followRate * Engine::Time::deltaTime());
  transform()->SetPosition(here + (wanted - here) * t);
}

void TestTrackCamera::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("offset", offset)("followRate", followRate);
}

}  // namespace GameCode
