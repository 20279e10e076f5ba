#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

// Clips its children (and its own graphic) to its rectangle, both when drawing and
// when hit-testing. A scroll view's viewport carries one.
class RectMask2D : public Behaviour {
 public:
  void Describe(Fields& fields) override;
};

}  // namespace Engine
