/*
 * Follows the car and sets the zoom from how it is driven. Update chooses the orthographic size:
 * straight from peak speed and height while a pedal is held, easing back otherwise. LateUpdate
 * then moves the camera. Both go through Car(), which keeps the found references and searches
 * again once either is gone, so a respawned car is picked up without a call from outside.
 */
#include "level/CameraController.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/Game.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_COMPONENT(CameraController, "GameCode.CameraController");

void CameraController::Awake() {
  _myTrans = transform();
  _myCamera = GetComponent<Engine::Camera>();
}

void CameraController::Start() { Car(); }

PlayerCarController* CameraController::Car() {
  if (_playerCarController && _playerTrans) return _playerCarController.get();
  if (PlayerManager* players = GameCore::Game::PlayerManager()) _playerCarController = players->CurPlayerCar();
  // The tagged object is what the camera follows, and it need not be the car's own object; the
  // car's transform only stands in when no tag is found.
  if (Engine::GameObject* player = Engine::GameObject::FindWithTag("Player")) _playerTrans = player->transform();
  else if (_playerCarController) _playerTrans = _playerCarController->transform();
  return _playerCarController.get();
}

float CameraController::CurSize() const { return _myCamera ? _myCamera->orthographicSize : _minZoomSize; }

void CameraController::Update() {
  Engine::Camera* camera = _myCamera.get();
  PlayerCarController* car = Car();
  if (!camera || !car) return;
  if (car->IsClickMotorTorque() || car->IsClickBackMotorTorque()) {
    const float v = car->Speed();
    // Keeps the peak of this press, so braking with a pedal held does not narrow the view.
    if (v > curClickCarMaxSpeed) curClickCarMaxSpeed = v;
    // With the default rates and a minimum of 2, a peak of 150 gives 3, and ground 10 below adds
    // 10 * 0.05 * 2 = 1, so the size is 4.
    float size = curClickCarMaxSpeed * _minZoomSize * moveSizeRate;
    const Engine::Vector3 at = car->transform()->position();
    if (!_groundMask) _groundMask = Engine::LayerMask::GetMask({"Ground"});
    Engine::RaycastHit2D hit = Engine::Physics2D::Raycast({at.x, at.y}, {0, -1}, 1000.0f, *_groundMask);
    if (hit) size += hit.distance * distanceSizeRate * _minZoomSize;
    camera->orthographicSize = std::max(size, _minZoomSize);
  } else {
    // The clamp keeps a long frame from overshooting the minimum. A 0.02 s frame gives t = 0.01,
    // taking a size of 4 to 3.98.
    const float t = std::clamp(Engine::Time::deltaTime() * _zoomReduceSpeed, 0.0f, 1.0f);
    camera->orthographicSize += (_minZoomSize - camera->orthographicSize) * t;
    curClickCarMaxSpeed = 0;
  }
}

void CameraController::LateUpdate() {
  Car();
  Engine::Transform* car = _playerTrans.get();
  Engine::Transform* self = _myTrans.get();
  if (!car || !self) return;
  const Engine::Vector3 at = car->position();
  // Keeps the camera's own z, so _offect.z has no effect here.
  self->SetPosition({at.x + _offect.x, at.y + _offect.y, self->position().z});
  _initLastXOffect = at.x;
}

bool CameraController::IsReachEdgeViewPort(Engine::Vector3 position, float offset) const {
  if (!_myCamera) return false;
  const Engine::Vector3 edge = _myCamera->ViewportToWorldPoint({0, 0, _myCamera->nearClipPlane});
  return position.x - offset < edge.x;
}

void CameraController::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_offect", _offect)("_minZoomSize", _minZoomSize)("_zoomReduceSpeed", _zoomReduceSpeed);
  fields("curClickCarMaxSpeed", curClickCarMaxSpeed)("moveSizeRate", moveSizeRate)("distanceSizeRate",
                                                                                  distanceSizeRate);
}

}  // namespace GameCode
