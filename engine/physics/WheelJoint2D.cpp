/*
 * Ties the body on this object to a wheel's body, or to the world, through a Box2D wheel joint
 * with a motor and a spring. Settings live in fields; those fixed when a joint is made go through
 * Recreate, while motor and spring values are changed on the live joint. TryCreate can fail while
 * a body is missing, leaving joint_ null so that it can be called again. PreStep retunes the
 * spring when a mass has changed. Motor speeds and joint angles have the opposite sign to Box2D's.
 */
#include "engine/physics/WheelJoint2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {

// Files give the motor and the suspension as objects: {"motorSpeed": 0, "maxMotorTorque": 10000}.
template <>
struct FieldCodec<JointMotor2D> {
  static void Read(const nlohmann::json& j, JointMotor2D& v, FieldContext&) {
    if (!j.is_object()) throw std::runtime_error("expected {\"motorSpeed\", \"maxMotorTorque\"}");
    // A missing key keeps the value already in v, so {"motorSpeed": 90} leaves the torque limit
    // alone.
    v.motorSpeed = j.value("motorSpeed", v.motorSpeed);
    v.maxMotorTorque = j.value("maxMotorTorque", v.maxMotorTorque);
  }
  static void Write(nlohmann::json& j, const JointMotor2D& v, FieldContext&) {
    j = {{"motorSpeed", v.motorSpeed}, {"maxMotorTorque", v.maxMotorTorque}};
  }
};

template <>
struct FieldCodec<JointSuspension2D> {
  static void Read(const nlohmann::json& j, JointSuspension2D& v, FieldContext&) {
    if (!j.is_object()) throw std::runtime_error("expected {\"dampingRatio\", \"frequency\", \"angle\"}");
    v.dampingRatio = j.value("dampingRatio", v.dampingRatio);
    v.frequency = j.value("frequency", v.frequency);
    v.angle = j.value("angle", v.angle);
  }
  static void Write(nlohmann::json& j, const JointSuspension2D& v, FieldContext&) {
    j = {{"dampingRatio", v.dampingRatio}, {"frequency", v.frequency}, {"angle", v.angle}};
  }
};

REGISTER_COMPONENT(WheelJoint2D, "Engine.WheelJoint2D");

namespace {
// The cast is unchecked; it holds because TryCreate assigns joint_ only from a wheel joint
// definition.
b2WheelJoint* Wheel(b2Joint* joint) { return static_cast<b2WheelJoint*>(joint); }
// Box2D turns counter-clockwise for positive speeds; our motors turn the wheel clockwise.
float ToBox2DSpeed(float degreesPerSecond) { return -degreesPerSecond * Mathf::Deg2Rad; }
}  // namespace

Rigidbody2D* WheelJoint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void WheelJoint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody_ = body;
  // Never cleared here, so setting the body to null later leaves the component without a joint
  // instead of tying it to the world.
  if (body) hadConnectedBody_ = true;
  Recreate();
}

void WheelJoint2D::SetAnchor(Vector2 anchor) {
  anchor_ = anchor;
  Recreate();
}

void WheelJoint2D::SetConnectedAnchor(Vector2 anchor) {
  // With auto-configuration on, TryCreate overwrites this value when it makes the joint.
  connectedAnchor_ = anchor;
  Recreate();
}

void WheelJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
  autoConfigure_ = on;
  Recreate();
}

void WheelJoint2D::SetEnableCollision(bool on) {
  enableCollision_ = on;
  Recreate();
}

void WheelJoint2D::SetUseMotor(bool on) {
  useMotor_ = on;
  if (joint_) Wheel(joint_)->EnableMotor(on);
}

void WheelJoint2D::SetMotor(JointMotor2D motor) {
  motor_ = motor;
  if (!joint_) return;
  b2WheelJoint* w = Wheel(joint_);
  // A motorSpeed of 180 becomes about -3.14 radians per second.
  w->SetMotorSpeed(ToBox2DSpeed(motor.motorSpeed));
  w->SetMaxMotorTorque(std::max(motor.maxMotorTorque, 0.0f));
}

void WheelJoint2D::SetSuspension(JointSuspension2D suspension) {
  // The axis is fixed when the joint is made, so a new angle needs a new joint; frequency and
  // damping can be changed in place.
  const bool axisChanged = suspension.angle != suspension_.angle;
  suspension_ = suspension;
  if (axisChanged)
    Recreate();
  else if (joint_)
    ApplySpring();
}

// The minus sign undoes the one in ToBox2DSpeed, so a motor that reaches its target reports the
// speed it was given. Translation runs along the axis and needs no such flip.
float WheelJoint2D::jointSpeed() const { return joint_ ? -Wheel(joint_)->GetJointAngularSpeed() * Mathf::Rad2Deg : 0; }
float WheelJoint2D::jointAngle() const { return joint_ ? -Wheel(joint_)->GetJointAngle() * Mathf::Rad2Deg : 0; }
float WheelJoint2D::jointTranslation() const { return joint_ ? Wheel(joint_)->GetJointTranslation() : 0; }
float WheelJoint2D::jointLinearSpeed() const { return joint_ ? Wheel(joint_)->GetJointLinearSpeed() : 0; }

float WheelJoint2D::GetMotorTorque(float timeStep) const {
  if (!joint_ || !(timeStep > 0)) return 0;
  // Box2D takes the inverse step, so a timeStep of 0.02 is passed as 50. The check above keeps out
  // zero, negative values and NaN.
  return -Wheel(joint_)->GetMotorTorque(1.0f / timeStep);
}

// joint_ must be null before TryCreate, which otherwise returns early and keeps the old settings.
// While the component is inactive the joint is only removed, and OnEnable makes it again from the
// fields.
void WheelJoint2D::Recreate() {
  PhysicsWorld* world = PhysicsWorld::Find();
  if (!world) return;
  if (joint_) {
    world->world()->DestroyJoint(joint_);
    joint_ = nullptr;
  }
  if (isActiveAndEnabled() && gameObject()->IsLive()) TryCreate(*world);
}

// Returns true if the joint exists afterwards. Both bodies must exist first, except that a
// component that never had a connected body is tied to the world's ground body.
bool WheelJoint2D::TryCreate(PhysicsWorld& world) {
  if (joint_) return true;
  Rigidbody2D* own = GetComponent<Rigidbody2D>();
  if (!own || !own->body()) return false;
  Rigidbody2D* other = connectedBody_.get();
  // Covers a connection that did not come through SetConnectedBody, such as one read from fields.
  if (other) hadConnectedBody_ = true;
  b2Body* a = own->body();
  b2Body* b = nullptr;
  if (other) {
    if (other == own) {
      // Creation can be tried many times, so the warning is given once.
      if (!warnedSelf_)
        Debug::LogWarning("WheelJoint2D on \"" + gameObject()->name() + "\" is connected to its own body");
      warnedSelf_ = true;
      return false;
    }
    if (!other->body()) return false;  // made when the wheel's body is
    b = other->body();
  } else if (hadConnectedBody_) {
    return false;  // the wheel is gone: no joint to the world in its place
  } else {
    b = world.groundBody();
  }

  const Vector3 ownScale = own->transform()->lossyScale();
  // Box2D bodies have no scale, so it is worked into the anchor: (0.5, -1) at scale (2, 2) becomes
  // (1, -2).
  const b2Vec2 localA(anchor_.x * ownScale.x, anchor_.y * ownScale.y);
  b2Vec2 localB;
  if (autoConfigure_) {
    // Takes the spot where our anchor lies now, seen from the other body, so the joint starts
    // without pulling the two together.
    localB = b->GetLocalPoint(a->GetWorldPoint(localA));
    if (other) {
      const Vector3 s = other->transform()->lossyScale();
      // Stored without the scale, to match what the manual branch multiplies back in: 3 at scale 2
      // is kept as 1.5. A zero scale gives 0 instead of a division by zero.
      connectedAnchor_ = {s.x != 0 ? localB.x / s.x : 0, s.y != 0 ? localB.y / s.y : 0};
    } else {
      connectedAnchor_ = {localB.x, localB.y};
    }
  } else if (other) {
    const Vector3 s = other->transform()->lossyScale();
    localB.Set(connectedAnchor_.x * s.x, connectedAnchor_.y * s.y);
  } else {
    localB.Set(connectedAnchor_.x, connectedAnchor_.y);
  }

  const float axisAngle = suspension_.angle * Mathf::Deg2Rad;
  b2WheelJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = localA;
  def.localAnchorB = localB;
  // The angle is measured in the world at this moment, so 90 means straight up whatever the body's
  // rotation. From then on the axis turns with the body.
  def.localAxisA = a->GetLocalVector({std::cos(axisAngle), std::sin(axisAngle)});
  def.localAxisA.Normalize();
  def.enableMotor = useMotor_;
  def.motorSpeed = ToBox2DSpeed(motor_.motorSpeed);
  def.maxMotorTorque = std::max(motor_.maxMotorTorque, 0.0f);
  // Every static collider lives on the world's body, so a joint to it must not stop collisions.
  def.collideConnected = enableCollision_ || b == world.groundBody();
  def.userData.pointer = reinterpret_cast<uintptr_t>(&joint_);
  joint_ = world.world()->CreateJoint(&def);
  // Needs the finished joint, as it reads both bodies from it.
  ApplySpring();
  return true;
}

// joint_ must not be null. Box2D wants stiffness and damping, which depend on the masses, while
// the settings give a frequency and a ratio. Masses 4 and 1 act as 4 * 1 / 5 = 0.8; at frequency 2
// the stiffness is 0.8 * (2 * pi * 2)^2, about 126, and a ratio of 0.5 gives a damping of about
// 10.
void WheelJoint2D::ApplySpring() {
  b2WheelJoint* w = Wheel(joint_);
  b2Body* a = w->GetBodyA();
  b2Body* b = w->GetBodyB();
  if (suspension_.frequency > 0) {
    float stiffness = 0, damping = 0;
    b2LinearStiffness(stiffness, damping, suspension_.frequency, std::max(suspension_.dampingRatio, 0.0f), a, b);
    w->SetStiffness(stiffness);
    w->SetDamping(damping);
    // Releases the lock that an earlier frequency of zero may have left on.
    w->EnableLimit(false);
  } else {
    // No spring: the wheel stays at the anchor.
    w->SetStiffness(0);
    w->SetDamping(0);
    // Equal limits of 0 allow no travel along the axis, while the wheel can still turn.
    w->SetLimits(0, 0);
    w->EnableLimit(true);
  }
  // Remembered so that PreStep can tell when the tuning no longer fits.
  springMassA_ = a->GetMass();
  springMassB_ = b->GetMass();
}

void WheelJoint2D::PreStep() {
  // The spring is tuned for the masses; the car sets its mass after the joint exists.
  if (joint_ && (joint_->GetBodyA()->GetMass() != springMassA_ || joint_->GetBodyB()->GetMass() != springMassB_))
    ApplySpring();
}

void WheelJoint2D::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("connectedBody", connectedBody_)("anchor", anchor_)("connectedAnchor", connectedAnchor_)(
      "autoConfigureConnectedAnchor", autoConfigure_)("enableCollision", enableCollision_)("useMotor", useMotor_)(
      "motor", motor_)("suspension", suspension_);
}

void WheelJoint2D::OnEnable() {
  PhysicsWorld& world = PhysicsWorld::Get();
  // Registered before the attempt and whatever its result, so the world knows of the joint even
  // when a body is still missing.
  world.AddJoint(*this);
  TryCreate(world);
}

void WheelJoint2D::OnDisable() {
  PhysicsWorld* world = PhysicsWorld::Find();
  if (!world) return;
  if (joint_) world->world()->DestroyJoint(joint_);
  // DestroyJoint frees the joint, so the pointer is cleared; the speed and angle getters then
  // return 0, and a later OnEnable can make a new one.
  joint_ = nullptr;
  world->RemoveJoint(*this);
}

}  // namespace Engine
