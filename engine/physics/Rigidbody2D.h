#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

class b2Body;
class b2Joint;

namespace Engine {

class Collider2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class RigidbodyInterpolation2D { None = 0, Interpolate = 1 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

// Bit flags, numbered as in the old engine.
enum class RigidbodyConstraints2D : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// A body of the physics world. It exists while its object is active; values set before
// that are kept and applied when it is made. Colliders on its object and on children
// without a body of their own are its shapes.
//
// The mass is what `mass()` says: the colliders' densities are scaled to match it, so
// their relative densities only place the centre of mass. Angles are degrees, angular
// velocities degrees per second.
class Rigidbody2D final : public Component {
 public:
  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  // true: Kinematic; false: Dynamic.
  void SetIsKinematic(bool kinematic);

  float mass() const { return mass_; }
  void SetMass(float mass);
  float inertia() const;
  // In the body's local space. Setting it keeps it until ResetCenterOfMass.
  Vector2 centerOfMass() const;
  void SetCenterOfMass(Vector2 local);
  void ResetCenterOfMass();
  Vector2 worldCenterOfMass() const;

  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  RigidbodyConstraints2D constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints2D constraints);
  bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation); }
  void SetFreezeRotation(bool freeze);

  // A body that is not simulated neither moves nor touches anything.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  // With Interpolate the transform shows the pose between the last two physics steps
  // that the frame's time has reached; position() and rotation() stay the physics pose.
  RigidbodyInterpolation2D interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation2D interpolation);
  CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

  // Force: applied during the next physics step. Impulse: changes the velocity now.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  // In the body's own axes (x is its right).
  void AddRelativeForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // Moves the body there during the next physics step, through its velocity (so it
  // pushes what it meets); the last call before the step wins.
  void MovePosition(Vector2 position);
  void MoveRotation(float degrees);

  // The physics pose (the body's origin), whatever the transform shows.
  Vector2 position() const;
  // Teleports the body (and its transform).
  void SetPosition(Vector2 position);
  float rotation() const;
  void SetRotation(float degrees);

  Vector2 GetPointVelocity(Vector2 worldPoint) const;
  // Whether one of its colliders touches `collider`.
  bool IsTouching(const Collider2D& collider) const;
  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void Sleep();
  void WakeUp();
  int attachedColliderCount() const { return static_cast<int>(colliders_.size()); }

  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // ---- engine internals ----
  b2Body* body() const { return body_; }

 private:
  friend class PhysicsWorld;
  friend class Collider2D;

  void ApplyMass();
  void ApplyCenterOfMass();
  void ApplyConstraints();
  void ApplyAll();

  // Settings, kept while there is no body.
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1;
  bool customCenterOfMass_ = false;
  Vector2 centerOfMass_;
  Vector2 velocity_;
  float angularVelocity_ = 0;  // degrees per second
  float gravityScale_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  bool simulated_ = true;
  RigidbodyInterpolation2D interpolation_ = RigidbodyInterpolation2D::None;
  CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;

  // The body and what the world keeps for it.
  b2Body* body_ = nullptr;
  b2Joint* constraintJoint_ = nullptr;  // holds frozen axes against the world
  std::vector<Collider2D*> colliders_;
  bool live_ = false;       // between OnEnable and OnDisable
  bool destroyed_ = false;  // OnDestroy ran; colliders look past it
  int depth_ = 0;           // in the hierarchy: parents are synced before children

  // Pending MovePosition / MoveRotation, applied through the velocity for one step.
  bool movePending_ = false;
  bool rotatePending_ = false;
  Vector2 moveTarget_;
  float rotateTarget_ = 0;  // radians
  Vector2 savedVelocity_;
  float savedAngularVelocity_ = 0;

  // The last two physics poses, for interpolation (angles in radians).
  Vector2 prevPosition_, curPosition_;
  float prevAngle_ = 0, curAngle_ = 0;
  // What the world last wrote into the transform: a difference means game code moved it.
  Vector3 writtenLocalPosition_;
  float writtenLocalAngle_ = 0;
  unsigned long long writtenParentVersion_ = 0;
  Vector2 writtenPosition_;
  float writtenAngle_ = 0;
  // The last two poses are one, to the bit, and the written pose is theirs: until one of
  // them changes, writing the pose again changes nothing (unless a parent moved).
  bool settled_ = false;
  const Transform* root_ = nullptr;  // of its tree, as of the world's last look at the trees
};

}  // namespace Engine
