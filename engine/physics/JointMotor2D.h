#pragma once

namespace Engine {

// A joint motor. Positive speeds turn the connected body clockwise relative to the
// joint's own body: for a car facing right, forward.
struct JointMotor2D {
  float motorSpeed = 0;          // degrees per second
  float maxMotorTorque = 10000;  // newton metres

  bool operator==(const JointMotor2D&) const = default;
};

}  // namespace Engine
