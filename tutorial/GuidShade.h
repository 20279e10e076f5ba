#pragma once
#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"

namespace GameCode {

// The dimmed screen behind a guide step, with a clear hole over the control it points
// at. Outside the hole it takes every pointer, so a tap there does nothing; inside it
// lets pointers through to the control below when `passThrough` is set (the pedals are
// pressed for real), and takes them itself otherwise.
class GuidShade : public Engine::Graphic {
 public:
  bool passThrough = false;

  // The hole in window pixels; none until set.
  void SetHole(Engine::Rect screenRect);
  void ClearHole() { _hasHole = false; }
  bool HasHole() const { return _hasHole; }
  Engine::Rect Hole() const { return _hole; }

  void PopulateMesh(Engine::UIMesh& mesh, const Engine::UIDrawContext& context) override;
  bool Raycast(Engine::Vector2 localPoint) const override;
  void Describe(Engine::Fields& fields) override;

 private:
  // The hole in this rect's local space.
  Engine::Rect LocalHole() const;

  Engine::Rect _hole;
  bool _hasHole = false;
};

}  // namespace GameCode
