/*
 * Collects the car's wheel joints and components in Awake and answers questions about its motion
 * from the rigidbody. The component getters return null before Awake has run or when the component
 * was not found. A change to _fMotor or _bMotor reaches its joint when WriteMotors is called.
 */
#include "vehicle/BasePlayerCarController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "vehicle/PlayerCarEffectController.h"
#include "vehicle/PlayerCarHarmController.h"
#include "vehicle/PlayerCarInfo.h"
#include "vehicle/PlayerCarModeController.h"
#include "vehicle/PlayerCarStateController.h"
#include "vehicle/PlayerCarStuntController.h"

namespace GameCode {

void BasePlayerCarController::Awake() {
  // A file names a component by its object, so two joints on the car's root both read
  // as the first one; then the one mounted further forward is the front wheel.
  if (!_fWheel || !_bWheel || _fWheel == _bWheel) {
    // Both wheels are chosen again even if just one was unset. Anchors at x = 1.2 and x = -1.1
    // make the first the front wheel and the second the back; with more than two joints the middle
    // ones are ignored. With fewer than two, the references stay as they were.
    std::vector<Engine::WheelJoint2D*> joints = gameObject()->GetComponents<Engine::WheelJoint2D>();
    if (joints.size() >= 2) {
      auto byAnchor = [](Engine::WheelJoint2D* a, Engine::WheelJoint2D* b) { return a->anchor().x > b->anchor().x; };
      std::sort(joints.begin(), joints.end(), byAnchor);
      _fWheel = joints.front();
      _bWheel = joints.back();
    }
  }
  _modeControler = GetComponentInChildren<PlayerCarModeController>();
  _effectControler = GetComponentInChildren<PlayerCarEffectController>();
  // The state controller, car info and rigidbody are looked up on this object itself, the others
  // among its children too.
  _stateControler = GetComponent<PlayerCarStateController>();
  _harmController = GetComponentInChildren<PlayerCarHarmController>();
  _carInfo = GetComponent<PlayerCarInfo>();
  _rb = GetComponent<Engine::Rigidbody2D>();
  _stuntController = GetComponentInChildren<PlayerCarStuntController>();
}

float BasePlayerCarController::Speed() const {
  Engine::Rigidbody2D* rb = _rb.get();
  return rb ? rb->velocity().magnitude() : 0.0f;
}

float BasePlayerCarController::BodyAngle() const {
  Engine::Rigidbody2D* rb = _rb.get();
  if (!rb) return transform()->eulerZ();
  float deg = std::fmod(rb->rotation(), 360.0f);
  // fmod keeps the sign: -450 becomes -90, then 270.
  if (deg < 0) deg += 360.0f;
  // A tiny negative angle such as -0.000001 rounds to exactly 360 when 360 is added in float, so
  // it is turned into 0 to keep the range half open.
  return deg >= 360.0f ? 0.0f : deg;
}

Engine::Quaternion BasePlayerCarController::BodyRotation() const { return Engine::Quaternion::Euler(0, 0, BodyAngle()); }

void BasePlayerCarController::WriteMotors() {
  // A wheel joint that is gone is skipped, and the other still gets its motor.
  if (Engine::WheelJoint2D* joint = _fWheel.get()) joint->SetMotor(_fMotor);
  if (Engine::WheelJoint2D* joint = _bWheel.get()) joint->SetMotor(_bMotor);
}

void BasePlayerCarController::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_fWheel", _fWheel)("_bWheel", _bWheel);
}

}  // namespace GameCode
