#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics/JointMotor2D.h"
#include "engine/physics/JointSuspension2D.h"

class b2Joint;

namespace Engine {

class PhysicsWorld;
class Rigidbody2D;

// A wheel on a sprung axle: sits on the object with the Rigidbody2D it is mounted on
// (the car body) and holds `connectedBody` (the wheel), which turns freely and slides
// along the suspension axis. Without a connected body the joint holds on to the world.
// The joint exists while it is enabled and both bodies exist; motor changes apply at
// once and cost next to nothing, so they can be set every physics step.
class WheelJoint2D final : public Behaviour {
 public:
  // The body it is on.
  Rigidbody2D* attachedRigidbody() const;
  Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody2D* body);
  // In the own body's local space (scaled with its transform).
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 anchor);
  // In the connected body's local space. With autoConfigureConnectedAnchor it is taken
  // from where the anchor lies when the joint is made.
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 anchor);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  // Whether the two bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);

  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D motor);
  JointSuspension2D suspension() const { return suspension_; }
  void SetSuspension(JointSuspension2D suspension);

  // The wheel's turning speed relative to the body, degrees per second, signed as the motor's.
  float jointSpeed() const;
  // The wheel's angle relative to the body, degrees, signed as the motor's.
  float jointAngle() const;
  // How far the wheel sits along the suspension axis from the anchor.
  float jointTranslation() const;
  float jointLinearSpeed() const;
  // The torque the motor applied in the last step of `timeStep` seconds.
  float GetMotorTorque(float timeStep) const;
  bool isConnected() const { return joint_ != nullptr; }

  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool TryCreate(PhysicsWorld& world);
  void Recreate();
  void ApplySpring();
  void PreStep();

  Ref<Rigidbody2D> connectedBody_;
  bool hadConnectedBody_ = false;  // once set, a lost wheel does not become a world anchor
  Vector2 anchor_;
  Vector2 connectedAnchor_;
  bool autoConfigure_ = true;
  bool enableCollision_ = false;
  bool useMotor_ = false;
  JointMotor2D motor_;
  JointSuspension2D suspension_;

  b2Joint* joint_ = nullptr;
  float springMassA_ = 0, springMassB_ = 0;  // the masses the spring was tuned for
  bool warnedSelf_ = false;
};

}  // namespace Engine
