#pragma once
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace GameCode {

class PlayerCarController;

// The level's camera: it keeps the car at a fixed offset on screen and widens the view
// while a pedal is held, the more the faster the car has gone during the press and the
// higher it is above the ground; without a pedal the view eases back to its minimum.
class CameraController : public Engine::Behaviour {
 public:
  float curClickCarMaxSpeed = 0;
  float moveSizeRate = 0.01f;
  float distanceSizeRate = 0.05f;

  Engine::Camera* Camera() const { return _myCamera.get(); }
  float CurSize() const;
  float MinSize() const { return _minZoomSize; }
  Engine::Vector3 Offect() const { return _offect; }
  // Whether `position`.x - offset lies left of the view's left edge.
  bool IsReachEdgeViewPort(Engine::Vector3 position, float offset) const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void Describe(Engine::Fields& fields) override;

 private:
  // The car, found again when the level spawns a new one.
  PlayerCarController* Car();

  Engine::Vector3 _offect;
  float _minZoomSize = 2;
  float _zoomReduceSpeed = 0.5f;
  Engine::Ref<Engine::Transform> _myTrans;
  Engine::Ref<Engine::Camera> _myCamera;
  Engine::Ref<Engine::Transform> _playerTrans;
  Engine::Ref<PlayerCarController> _playerCarController;
  float _initLastXOffect = -10000;
  // The ground's layers, looked up by name once rather than every frame of a held pedal.
  std::optional<Engine::LayerMask> _groundMask;
};

}  // namespace GameCode
