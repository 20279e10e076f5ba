#pragma once

namespace Engine {

// A wheel joint's spring along its suspension axis.
struct JointSuspension2D {
  float dampingRatio = 0.7f;
  float frequency = 2;  // hertz; 0 or less makes the suspension rigid
  float angle = 90;     // degrees: the world direction of the axis when the joint is made

  bool operator==(const JointSuspension2D&) const = default;
};

}  // namespace Engine
