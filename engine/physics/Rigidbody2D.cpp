/*
 * Keeps a body's settings in fields and pushes them into a Box2D body while there is one, so
 * settings can be changed with or without it. Motion and pose are read from the live body first,
 * and otherwise from the stored fields or the transform. Mass, centre of mass and constraints go
 * through the Apply methods, whose order matters: a change of body type or fixed rotation makes
 * Box2D recompute the mass, so ApplyMass has to follow. Callers use degrees, Box2D uses radians,
 * and the conversion happens here.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Box2DLinks.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

REGISTER_COMPONENT(Rigidbody2D, "Engine.Rigidbody2D");

namespace {

// Keeps mass_ above zero, so the density factor in ApplyMass stays positive.
constexpr float kMinimumMass = 0.0001f;

// One NaN or infinity given to Box2D would spread through the solver to other bodies, so the
// vector setters and force methods drop such input.
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Dynamic falls under the default, as does a number outside the enum.
b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

}  // namespace

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (!body_) return;
  body_->SetType(ToB2(type));  // ends its contacts; the Exits go out below
  // SetType has recomputed the mass from the fixtures, and the joint for frozen axes is made for
  // dynamic bodies only, so both are redone for the new type.
  ApplyConstraints();
  ApplyMass();
  PhysicsWorld::Get().FlushContacts();
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetMass(float mass) {
  if (!std::isfinite(mass)) {
    Debug::LogWarning("Rigidbody2D on \"" + gameObject()->name() + "\": mass must be a number; kept " +
                      std::to_string(mass_));
    return;
  }
  // Clamping comes before the comparison, so a second SetMass(0) finds 0.0001 already stored and
  // does nothing.
  mass = std::max(mass, kMinimumMass);
  if (mass == mass_) return;
  mass_ = mass;
  ApplyMass();
}

float Rigidbody2D::inertia() const {
  if (!body_) return 0;
  // Box2D reports it about the body's origin; ours is about the centre of mass.
  const b2Vec2 c = body_->GetLocalCenter();
  // Parallel axis theorem: with mass 2, centre (1, 0) and a reported 5, the result is 5 - 2 * 1 =
  // 3.
  return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

Vector2 Rigidbody2D::centerOfMass() const {
  if (body_) return ToVec(body_->GetLocalCenter());
  return customCenterOfMass_ ? centerOfMass_ : Vector2{};
}

// Without a body the value is only stored, and ApplyMass puts it in place later. Setting the
// centre to where it already lies still marks it as custom, so later shape changes no longer move
// it.
void Rigidbody2D::SetCenterOfMass(Vector2 local) {
  if (!Finite(local) || (customCenterOfMass_ && local == centerOfMass_)) return;
  customCenterOfMass_ = true;
  centerOfMass_ = local;
  ApplyCenterOfMass();
}

void Rigidbody2D::ResetCenterOfMass() {
  if (!customCenterOfMass_) return;
  customCenterOfMass_ = false;
  centerOfMass_ = {};
  // The shapes' own centre is not stored anywhere, so the whole mass is worked out again from the
  // fixtures.
  ApplyMass();
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  if (body_) return ToVec(body_->GetWorldCenter());
  return transform()->TransformPoint(centerOfMass());
}

Vector2 Rigidbody2D::velocity() const { return body_ ? ToVec(body_->GetLinearVelocity()) : velocity_; }

// The field is written even with a live body, but velocity() then reads the body, which the
// simulation changes without updating the field.
void Rigidbody2D::SetVelocity(Vector2 velocity) {
  if (!Finite(velocity)) return;
  velocity_ = velocity;
  if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!std::isfinite(scale) || scale == gravityScale_) return;
  gravityScale_ = scale;
  if (!body_) return;
  body_->SetGravityScale(scale);
  body_->SetAwake(true);  // a body asleep in the air would not notice
}

void Rigidbody2D::SetDrag(float drag) {
  if (!std::isfinite(drag)) return;
  // A negative drag becomes 0, since negative damping would speed the body up.
  drag_ = std::max(drag, 0.0f);
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (!std::isfinite(drag)) return;
  angularDrag_ = std::max(drag, 0.0f);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
  if (constraints == constraints_) return;
  constraints_ = constraints;
  ApplyConstraints();
}

// Only the rotation bit changes: clearing it from FreezeAll (7) leaves FreezePosition (3).
void Rigidbody2D::SetFreezeRotation(bool freeze) {
  SetConstraints(freeze ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                        : constraints_ & static_cast<RigidbodyConstraints2D>(~4));
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (simulated == simulated_) return;
  simulated_ = simulated;
  if (!body_) return;
  body_->SetEnabled(simulated);  // leaving ends its contacts
  // Disabling ends contacts outside a physics step, so their Exits are sent now instead of waiting
  // for the next one.
  PhysicsWorld::Get().FlushContacts();
}

void Rigidbody2D::SetInterpolation(RigidbodyInterpolation2D interpolation) {
  interpolation_ = interpolation;
  // Start from the present pose, not a stale one.
  prevPosition_ = curPosition_;
  prevAngle_ = curAngle_;
  settled_ = false;  // what was written may be a pose between the old ones
  if (PhysicsWorld* world = body_ ? PhysicsWorld::Find() : nullptr) world->NoteUnsettled();
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  collisionDetection_ = mode;
  // Box2D sweeps dynamic bodies against static ones anyway; the bullet flag extends that to other
  // dynamic bodies.
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

// Without a body the force is dropped, not kept for later. The last argument of the Box2D calls
// wakes a sleeping body, which would otherwise ignore the push.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!body_ || !Finite(force)) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(Vector2 force, ForceMode2D mode) {
  if (!body_ || !Finite(force)) return;
  // Only the direction is turned: on a body rotated by 90 degrees, (1, 0) becomes (0, 1) in the
  // world.
  AddForce(ToVec(body_->GetWorldVector(ToB2(force))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode) {
  if (!body_ || !Finite(force) || !Finite(worldPosition)) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPosition), true);
  else
    body_->ApplyForce(ToB2(force), ToB2(worldPosition), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_ || !std::isfinite(torque)) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    body_->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vector2 position) {
  if (!Finite(position)) return;
  // With no body there is no step to wait for, so the transform moves at once and keeps its z.
  if (!body_) {
    transform()->SetPosition({position.x, position.y, transform()->position().z});
    return;
  }
  // Only the target is recorded here; a later call before the step overwrites it. The position and
  // rotation targets have separate flags, so one can be pending without the other.
  movePending_ = true;
  moveTarget_ = position;
  PhysicsWorld::Get().NoteMoveQueued();
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  if (!body_) {
    transform()->SetEulerZ(degrees);
    return;
  }
  rotatePending_ = true;
  // Stored in radians, unlike the argument.
  rotateTarget_ = degrees * Mathf::Deg2Rad;
  PhysicsWorld::Get().NoteMoveQueued();
}

Vector2 Rigidbody2D::position() const {
  if (body_) return ToVec(body_->GetPosition());
  return transform()->position();
}

void Rigidbody2D::SetPosition(Vector2 position) {
  if (!Finite(position)) return;
  if (!body_) {
    transform()->SetPosition({position.x, position.y, transform()->position().z});
    return;
  }
  // The angle is passed back unchanged because SetTransform sets both parts of the pose. Waking
  // the body lets it react to its new surroundings, and SyncTransform brings the transform along
  // without waiting for a step.
  body_->SetTransform(ToB2(position), body_->GetAngle());
  body_->SetAwake(true);
  PhysicsWorld::Get().SyncTransform(*this);
}

float Rigidbody2D::rotation() const {
  if (body_) return body_->GetAngle() * Mathf::Rad2Deg;
  return transform()->eulerZ();
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  if (!body_) {
    transform()->SetEulerZ(degrees);
    return;
  }
  body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
  body_->SetAwake(true);
  PhysicsWorld::Get().SyncTransform(*this);
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
  // Without a body the spin is left out, so each point gets the same linear velocity.
  if (!body_) return velocity_;
  return ToVec(body_->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
}

bool Rigidbody2D::IsTouching(const Collider2D& collider) const {
  if (!body_) return false;
  for (const b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
    const b2Contact* c = e->contact;
    // Box2D lists a contact as soon as the bounding boxes overlap, so being in the list does not
    // yet mean touching.
    if (!c->IsTouching()) continue;
    // Box2D decides which fixture is A and which is B, so both are compared.
    if (ColliderOf(c->GetFixtureA()) == &collider || ColliderOf(c->GetFixtureB()) == &collider) return true;
  }
  return false;
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

// Sets the body's mass to mass_ by scaling fixture densities. Two shapes of area 1 with densities
// 1 and 3 weigh 4; for a mass_ of 2 the factor is 0.5, giving densities 0.5 and 1.5. The factor is
// applied to the colliders' own densities, not to the fixtures' earlier results, so repeated calls
// do not compound. Other body types have no mass in Box2D and are left alone.
void Rigidbody2D::ApplyMass() {
  if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
  // Scale the colliders' densities so that the shapes weigh mass_ together.
  float total = 0;
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    const Collider2D* c = ColliderOf(f);
    b2MassData md;
    f->GetShape()->ComputeMass(&md, c ? c->density() : 1.0f);
    total += md.mass;
  }
  // Edges and chains weigh nothing, so total can be zero; the threshold keeps the division below
  // from blowing up.
  if (total > 1e-12f) {
    const float k = mass_ / total;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
      const Collider2D* c = ColliderOf(f);
      f->SetDensity((c ? c->density() : 1.0f) * k);
    }
    // SetDensity alone does not change the body's mass; this call adds the fixtures up again.
    body_->ResetMassData();
  } else {
    // No shape with an area (edges only, or none): a point mass with some inertia.
    b2MassData md;
    md.mass = mass_;
    md.center = customCenterOfMass_ ? ToB2(centerOfMass_) : b2Vec2(0, 0);
    // Box2D wants the inertia about the body's origin: mass 2 with its centre at (1, 0) gives 2 *
    // (0.5 + 1) = 3, of which 1 is about the centre.
    md.I = mass_ * (0.5f + b2Dot(md.center, md.center));
    body_->SetMassData(&md);
  }
  // ResetMassData has put the centre where the shapes place it, so a custom one must be restored
  // afterwards.
  if (customCenterOfMass_) ApplyCenterOfMass();
}

void Rigidbody2D::ApplyCenterOfMass() {
  if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
  // Move the centre and keep the inertia about it.
  b2MassData md;
  body_->GetMassData(&md);
  // With mass 2, centre (1, 0) and I 5, the inertia about the centre is 3. Moving the centre to
  // (0, 2) then gives I = 3 + 2 * 4 = 11.
  const float aboutCenter = md.I - md.mass * b2Dot(md.center, md.center);
  md.center = ToB2(centerOfMass_);
  md.I = aboutCenter + md.mass * b2Dot(md.center, md.center);
  body_->SetMassData(&md);
}

void Rigidbody2D::ApplyConstraints() {
  if (!body_) return;
  PhysicsWorld& world = PhysicsWorld::Get();
  // The old joint goes first, as it may hold the wrong axes or an outdated position.
  if (constraintJoint_) {
    world.world()->DestroyJoint(constraintJoint_);
    constraintJoint_ = nullptr;
  }
  if (body_->IsFixedRotation() != freezeRotation()) {
    body_->SetFixedRotation(freezeRotation());  // resets the mass data
    // The recomputed mass lacks the custom centre and, for a body without area, the point mass.
    ApplyMass();
  }
  const bool fx = HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionX);
  const bool fy = HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionY);
  if ((!fx && !fy) || bodyType_ != RigidbodyType2D::Dynamic) return;
  // Box2D has no frozen axes: a joint to the world holds the body's origin in place
  // (both axes) or on a line (one axis), leaving it free to turn.
  b2Body* ground = world.groundBody();
  // The axes freeze at the body's position at the time of this call.
  const b2Vec2 anchor = body_->GetPosition();
  if (fx && fy) {
    b2RevoluteJointDef def;
    def.Initialize(ground, body_, anchor);
    // The ground body also carries the static colliders; without this flag the body would fall
    // through them.
    def.collideConnected = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&constraintJoint_);
    constraintJoint_ = world.world()->CreateJoint(&def);
  } else {
    b2WheelJointDef def;
    // The wheel joint's axis is the direction left free: freezing x gives (0, 1), so the body can
    // still slide up and down. With no spring or limit set, nothing holds it along that axis.
    def.Initialize(ground, body_, anchor, fx ? b2Vec2(0, 1) : b2Vec2(1, 0));
    def.collideConnected = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&constraintJoint_);
    constraintJoint_ = world.world()->CreateJoint(&def);
  }
}

// The type comes first because the later steps depend on it. ApplyMass runs last, since SetType
// and ApplyConstraints can both reset the mass, and contacts ended on the way are flushed once at
// the end.
void Rigidbody2D::ApplyAll() {
  if (!body_) return;
  body_->SetType(ToB2(bodyType_));
  body_->SetGravityScale(gravityScale_);
  body_->SetLinearDamping(drag_);
  body_->SetAngularDamping(angularDrag_);
  body_->SetBullet(collisionDetection_ == CollisionDetectionMode2D::Continuous);
  body_->SetEnabled(simulated_);
  ApplyConstraints();
  ApplyMass();
  PhysicsWorld::Get().FlushContacts();
}

void Rigidbody2D::Describe(Fields& fields) {
  fields("bodyType", bodyType_)("mass", mass_)("gravityScale", gravityScale_)("drag", drag_)(
      "angularDrag", angularDrag_)("constraints", constraints_)("simulated", simulated_)(
      "interpolation", interpolation_)("collisionDetection", collisionDetection_)(
      "useCustomCenterOfMass", customCenterOfMass_)("centerOfMass", centerOfMass_);
  if (fields.reading()) {
    // Reading bypasses SetMass, so its rule is enforced here: 0 or -5 becomes 0.0001, while NaN or
    // infinity becomes 1, as there is no earlier value to keep.
    if (!std::isfinite(mass_) || mass_ < kMinimumMass) mass_ = std::isfinite(mass_) ? kMinimumMass : 1.0f;
    ApplyAll();
  }
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().AddBody(*this); }

void Rigidbody2D::OnDisable() {
  // If there is no world, there is nothing left to be removed from.
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveBody(*this);
}

void Rigidbody2D::OnDestroy() { destroyed_ = true; }

}  // namespace Engine
