#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GroundShape;
}

namespace GameCode {

// One piece of an endless road: its ground line (with the collider made from it) and
// whatever stands on it. `id` is the piece's place along the road: piece k starts at
// k times the piece width.
class Ground : public Engine::Behaviour {
 public:
  int id = 0;

  // The piece's road line; null on a piece without one.
  Engine::GroundShape* rend() const { return _rend.get(); }

  // Places the piece in the road: sets `id` and names the object after it.
  void Init(int id);

  void Awake() override;
  void Describe(Engine::Fields& fields) override;

 private:
  Engine::Ref<Engine::GroundShape> _rend;
};

}  // namespace GameCode
