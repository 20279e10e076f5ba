#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace Engine {
class Camera;
class Canvas;
class Transform;
}  // namespace Engine

namespace GameCode {

class PlayerCarController;

// One strip of a scrolling background row. Strips ride with the camera and slide left
// with the car's speed (times `rollSpeed`), so far layers drift slower than the road; a
// strip that has left the view on the left moves behind the strip it follows.
class BgRoll : public Engine::Behaviour {
 public:
  float rollSpeed = 1;
  float _spriteWidth = 0;
  Engine::Ref<BgRoll> _spriteRelevancy;
  float _spriteNextWidth = 0;
  Engine::Ref<Engine::Camera> MainCamera;
  float OutOffectX = -0.05f;
  float OffectX = -0.2f;
  int Ranked = 0;
  bool isMainUI = false;

  // Follow `spriteNext` from now on, remembering its width.
  void SetNextSprite(BgRoll* spriteNext);
  float Width() const { return _spriteWidth; }

  void Start() override;
  void Update() override;
  void Describe(Engine::Fields& fields) override;

 private:
  float MeasureWidth() const;
  bool LeftTheView() const;

  Engine::Ref<Engine::Transform> _playerTrans;
  Engine::Ref<PlayerCarController> _playerCarController;
  Engine::Vector3 _lastCarPos;
  Engine::Ref<Engine::Canvas> _topmostCanvas;
  float _referenceWidth = 1920;
};

}  // namespace GameCode
