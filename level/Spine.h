#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Rigidbody2D;
class Transform;
struct Collision2D;
}  // namespace Engine

namespace GameCode {

// A spike hanging over the road: it drops once the car comes within reach in x, and
// whatever it touches dies: the car (unless it cannot be hurt now), a mascot, an obstacle.
class Spine : public Engine::Behaviour {
 public:
  float _distanceToPlayerX = 10;
  bool _isCheckPlayer = true;

  bool Released() const { return !_rb; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
  void Describe(Engine::Fields& fields) override;

 private:
  void Release();

  // Cleared once it falls.
  Engine::Ref<Engine::Rigidbody2D> _rb;
  Engine::Ref<Engine::Transform> _player;
};

}  // namespace GameCode
