/*
 * Turns the object by Speed scaled with frame time, so the spin is independent of frame rate: -120
 * over 0.5 s turns it -60 degrees.
 */
#include "vehicle/WheelRotate.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace GameCode {

REGISTER_COMPONENT(WheelRotate, "GameCode.WheelRotate");

void WheelRotate::Update() { transform()->Rotate(static_cast<float>(Speed) * Engine::Time::deltaTime()); }

void WheelRotate::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("Speed", Speed);
}

}  // namespace GameCode
