/*
 * Keeps the engine's transforms and a Box2D world in agreement. A fixed step first carries changed
 * colliders and code-moved transforms into Box2D, then turns queued moves into velocities, steps,
 * writes the poses back and delivers contact events. Between steps, interpolated poses are
 * written. The pose last written to each transform and the Transform change counters tell moves
 * made by game code from the world's own writes, and let untouched objects be skipped. Bodies are
 * kept parents first, because writing a parent moves its children.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/Box2DLinks.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/WheelJoint2D.h"

namespace Engine {

namespace {

// Stands in for longer distances, infinity included, so that a ray's end point stays finite.
constexpr float kMaxRayDistance = 1e5f;

// The runtime's world, kept once asked for: it is looked up many times a frame.
PhysicsWorld* g_current = nullptr;

// A component's transform without the call (it never changes once the object is built).
Transform* TransformOf(const Component& c) { return c.gameObject()->transform(); }

unsigned long long ParentVersion(const Transform* t) { return t->parent() ? t->parent()->version() : 0; }

// Stricter than == for zeros (0 and -0 differ), but equal for a NaN with the same bits.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The last two poses are one, to the bit: a pose between them is that pose.
bool Settled(Vector2 prev, Vector2 cur, float prevAngle, float curAngle) {
  // The bit test tells 0 from -0, and the == test turns down a NaN angle; a pose must pass both.
  return SameBits(prev.x, cur.x) && SameBits(prev.y, cur.y) && SameBits(prevAngle, curAngle) && prev == cur &&
         prevAngle == curAngle;
}

// The number of ancestors, 0 for a root: the sort key that puts parents before children in
// bodies_.
int Depth(const Transform* t) {
  int depth = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++depth;
  return depth;
}

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// Box2D's filter and destruction hooks.
class PhysicsWorld::Callbacks final : public b2ContactFilter, public b2DestructionListener {
 public:
  explicit Callbacks(PhysicsWorld& world) : world_(world) {}

  // Replaces Box2D's own category and mask test with the layer matrix. It reads the layer cached
  // on the collider, which SyncColliders refreshes. A fixture without a collider collides with
  // everything.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const Collider2D* ca = ColliderOf(a);
    const Collider2D* cb = ColliderOf(b);
    return !ca || !cb || world_.LayersCollide(ca->layer_, cb->layer_);
  }
  // Joints keep the address of their owner's pointer to them.
  void SayGoodbye(b2Joint* joint) override {
    // Box2D calls this for joints that die with their body, not for an explicit DestroyJoint; code
    // that destroys a joint itself must clear its pointer too.
    if (auto* slot = reinterpret_cast<b2Joint**>(joint->GetUserData().pointer)) *slot = nullptr;
  }
  void SayGoodbye(b2Fixture* fixture) override {
    if (Collider2D* c = ColliderOf(fixture)) std::erase(c->fixtures_, fixture);
  }

 private:
  PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      callbacks_(std::make_unique<Callbacks>(*this)),
      contacts_(std::make_unique<ContactDispatcher>()) {
  // One row per layer, one bit per other layer; a set bit means the pair collides.
  collides_.fill(0xFFFFFFFFu);
  world_->SetContactFilter(callbacks_.get());
  world_->SetDestructionListener(callbacks_.get());
  world_->SetContactListener(contacts_.get());
  b2BodyDef def;
  // A default body is static and at the origin, so its space is world space. Colliders without a
  // Rigidbody2D put their shapes on it.
  ground_ = world_->CreateBody(&def);
}

PhysicsWorld::~PhysicsWorld() {
  // Without this, Get and Find would go on returning the destroyed world.
  if (g_current == this) g_current = nullptr;
  // Objects normally go first; anything still registered just forgets its handles.
  for (Rigidbody2D* rb : bodies_) {
    rb->body_ = nullptr;
    rb->constraintJoint_ = nullptr;
    rb->live_ = false;
    rb->colliders_.clear();
  }
  for (Collider2D* c : colliders_) {
    c->fixtures_.clear();
    c->body_ = nullptr;
    c->rb_ = nullptr;
    c->registered_ = false;
    if (PhysicsMaterial2D* m = c->materialInUse_.get()) m->RemoveUser(c);
    c->materialInUse_ = nullptr;
  }
  for (WheelJoint2D* j : joints_) j->joint_ = nullptr;
  contacts_->Clear();
  // Unhooked before the b2World goes, so that tearing it down calls nothing back.
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  world_->SetContactFilter(nullptr);
  world_.reset();
}

PhysicsWorld& PhysicsWorld::Get() {
  if (!g_current) g_current = &Runtime::Get().GetSubsystem<PhysicsWorld>();
  return *g_current;
}

PhysicsWorld* PhysicsWorld::Find() {
  // Unlike Get, this may return null, and then looks again on the next call.
  if (!g_current) g_current = Runtime::Get().FindSubsystem<PhysicsWorld>();
  return g_current;
}

Vector2 PhysicsWorld::gravity() const {
  b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
  if (!Finite(gravity)) return;
  world_->SetGravity({gravity.x, gravity.y});
  // Sleeping bodies would not notice the change.
  for (Rigidbody2D* rb : bodies_)
    if (rb->body_ && rb->bodyType_ == RigidbodyType2D::Dynamic) rb->body_->SetAwake(true);
}

// ---- the frame ----

void PhysicsWorld::FrameStart() {
  // The frame's share of a step, known before its steps run, so that game code sees
  // the same interpolated poses that get drawn. LateFrame corrects it if it differs.
  const double step = Time::fixedDeltaTime();
  // Written this way round, the test also catches NaN.
  if (!(step > 0)) return;
  // With a step of 0.02, half a step left over and a frame of 0.016, the sum is 0.026: one step
  // runs and 0.006 remains, an alpha of 0.3. The small addend keeps an exact multiple from being
  // rounded down to one step fewer.
  const double acc = static_cast<double>(Time::fixedStepAlpha()) * step + Time::deltaTime();
  const double steps = std::floor(acc / step + 1e-9);
  predictedAlpha_ = std::clamp(static_cast<float>((acc - steps * step) / step), 0.0f, 1.0f);
  // If steps will run, FinishBodies writes the poses with this alpha instead.
  if (steps < 1) ApplyInterpolation(predictedAlpha_);
}

void PhysicsWorld::FixedStep(float dt) {
  // Rebuilding shapes ends and begins contacts, so the dispatcher is held until all of them have
  // been brought up to date.
  contacts_->Hold();
  FlushPending();
  SyncColliders();
  contacts_->Release();
  FlushContacts();  // exits of colliders rebuilt above, before the poses are taken in

  // Must come before PrepareBodies, which measures a queued move from the body's present position.
  DetectTeleports();
  PrepareBodies(dt);
  // Joints and effectors act on bodies already at their new poses, right before the step that uses
  // the result.
  for (WheelJoint2D* j : joints_) j->PreStep();
  for (AreaEffector2D* e : effectors_) e->Apply(*this);

  if (stepObserver_) stepObserver_->BeforeStep(*world_);
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  if (stepObserver_) stepObserver_->AfterStep(*world_);

  // Poses are written before the contacts are flushed, so handlers find the transforms where this
  // step left them.
  FinishBodies(predictedAlpha_);
  contacts_->CollectStays(*world_);
  FlushContacts();
}

// When the prediction was right, WritePose finds the same pose already written and does nothing.
void PhysicsWorld::LateFrame() { ApplyInterpolation(Time::fixedStepAlpha()); }

void PhysicsWorld::FlushContacts() { contacts_->Flush(); }

// ---- bodies ----

void PhysicsWorld::RenewIfEmpty() {
  // Swaps in a new b2World once nothing but the ground body (the count of 1) is left. `used_`
  // keeps a fresh world from being replaced again by the next addition.
  if (!used_ || !bodies_.empty() || !colliders_.empty() || !orphans_.empty() || !joints_.empty() ||
      !effectors_.empty() || world_->GetBodyCount() != 1 || world_->GetJointCount() != 0)
    return;
  used_ = false;
  // Gravity and the three hooks must be carried over by hand, and the ground body made anew, as it
  // belonged to the old world.
  const b2Vec2 gravity = world_->GetGravity();
  contacts_->Clear();
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  world_->SetContactFilter(nullptr);
  world_ = std::make_unique<b2World>(gravity);
  world_->SetContactFilter(callbacks_.get());
  world_->SetDestructionListener(callbacks_.get());
  world_->SetContactListener(contacts_.get());
  b2BodyDef def;
  ground_ = world_->CreateBody(&def);
}

// Makes the Box2D body from the stored settings and the transform's pose, files it by depth, then
// takes over the colliders and joints that were waiting for it.
void PhysicsWorld::AddBody(Rigidbody2D& rb) {
  if (rb.body_) return;
  RenewIfEmpty();
  used_ = true;
  Transform* t = rb.transform();
  Vector3 p = t->position();
  float angle = t->eulerZ() * Mathf::Deg2Rad;
  if (!Finite(p) || !std::isfinite(angle)) {
    Debug::LogWarning("Rigidbody2D on \"" + rb.gameObject()->name() + "\": its transform is not finite; placed at 0");
    p = {0, 0, 0};
    angle = 0;
  }
  b2BodyDef def;
  def.type = ToB2(rb.bodyType_);
  def.position.Set(p.x, p.y);
  def.angle = angle;
  def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
  // The component holds degrees per second, Box2D radians.
  def.angularVelocity = rb.angularVelocity_ * Mathf::Deg2Rad;
  def.linearDamping = rb.drag_;
  def.angularDamping = rb.angularDrag_;
  def.gravityScale = rb.gravityScale_;
  def.fixedRotation = rb.freezeRotation();
  def.bullet = rb.collisionDetection_ == CollisionDetectionMode2D::Continuous;
  def.enabled = rb.simulated_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&def);
  rb.live_ = true;
  rb.destroyed_ = false;
  // All three poses start equal, so interpolation does not slide the body in from elsewhere and
  // the first check sees no move.
  rb.prevPosition_ = rb.curPosition_ = rb.writtenPosition_ = {p.x, p.y};
  rb.prevAngle_ = rb.curAngle_ = rb.writtenAngle_ = angle;
  RecordWritten(rb);
  rb.settled_ = Settled(rb.prevPosition_, rb.curPosition_, rb.prevAngle_, rb.curAngle_);
  allSettled_ = allSettled_ && rb.settled_;
  rectBodies_ = rectBodies_ || t->UnderRect();
  rb.root_ = t->root();
  rb.depth_ = Depth(t);
  // Inserts after the bodies of equal depth, which keeps parents first without a full sort.
  auto at = std::upper_bound(bodies_.begin(), bodies_.end(), rb.depth_,
                             [](int depth, const Rigidbody2D* other) { return depth < other->depth_; });
  bodies_.insert(at, &rb);

  contacts_->Hold();
  // Colliders on it and below it that have no nearer body are its shapes now.
  for (Collider2D* c : rb.gameObject()->GetComponentsInChildren<Collider2D>())
    if (c->registered_ && c->rb_ != &rb && FindBodyFor(*c) == &rb) {
      // The collider may sit on the ground body or on a body further up; those shapes must go
      // before new ones are made here.
      Detach(*c);
      AttachTo(*c, &rb);
    }
  rb.ApplyConstraints();
  // AttachTo has done this for every collider it added; a body without any still needs its mass.
  rb.ApplyMass();
  // Joints that waited for this body.
  for (WheelJoint2D* j : joints_)
    if (!j->joint_) j->TryCreate(*this);
  contacts_->Release();
  FlushContacts();
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
  // Cleared first, so that Detach does not recompute the mass of a body about to go, and Attach
  // does not put a collider back on it.
  rb.live_ = false;
  if (!rb.body_) return;
  contacts_->Hold();
  // Its colliders look for another body (or become static) before the next step.
  while (!rb.colliders_.empty()) {
    Collider2D* c = rb.colliders_.back();
    Detach(*c);  // takes it off the list
    orphans_.push_back(c);
  }
  if (rb.constraintJoint_) world_->DestroyJoint(rb.constraintJoint_);
  // The explicit DestroyJoint above does not call SayGoodbye, so the pointer is cleared here.
  rb.constraintJoint_ = nullptr;
  world_->DestroyBody(rb.body_);  // joints on it say goodbye and forget it
  rb.body_ = nullptr;
  rb.velocity_ = {};
  rb.angularVelocity_ = 0;
  rb.movePending_ = rb.rotatePending_ = false;
  std::erase(bodies_, &rb);
  contacts_->Release();
  FlushContacts();
}

// The body wins here: its pose overwrites the transform, keeping z. Previous and current pose
// become one, so nothing is interpolated across the jump.
void PhysicsWorld::SyncTransform(Rigidbody2D& rb) {
  if (!rb.body_) return;
  b2Vec2 p = rb.body_->GetPosition();
  rb.prevPosition_ = rb.curPosition_ = {p.x, p.y};
  rb.prevAngle_ = rb.curAngle_ = rb.body_->GetAngle();
  Transform* t = rb.transform();
  t->SetPosition({p.x, p.y, t->position().z});
  t->SetEulerZ(rb.curAngle_ * Mathf::Rad2Deg);
  rb.writtenPosition_ = rb.curPosition_;
  rb.writtenAngle_ = rb.curAngle_;
  RecordWritten(rb);
  rb.settled_ = Settled(rb.prevPosition_, rb.curPosition_, rb.prevAngle_, rb.curAngle_);
  allSettled_ = allSettled_ && rb.settled_;
  if (rb.constraintJoint_) rb.ApplyConstraints();
}

void PhysicsWorld::RecordWritten(Rigidbody2D& rb) {
  const Transform* t = TransformOf(rb);
  // Reads the local pose back instead of keeping the requested one. The way through the parent and
  // into degrees can round, and MovedByCode compares exactly, so the requested values could look
  // like a move.
  rb.writtenLocalPosition_ = t->localPosition();
  rb.writtenLocalAngle_ = t->localEulerZ();
  rb.writtenParentVersion_ = ParentVersion(t);
}

// True if the local pose or anything above it changed since the last write. Comparing local values
// spares working out the world pose.
bool PhysicsWorld::MovedByCode(const Rigidbody2D& rb) const {
  const Transform* t = TransformOf(rb);
  return t->localPosition() != rb.writtenLocalPosition_ || t->localEulerZ() != rb.writtenLocalAngle_ ||
         ParentVersion(t) != rb.writtenParentVersion_;
}

// Finds bodies whose transform was moved by something other than this world and moves them in
// Box2D to match. The counters allow leaving early, or skipping single bodies.
void PhysicsWorld::DetectTeleports() {
  const unsigned long long touches = Transform::worldTouches();
  const unsigned long long trees = Transform::treeChanges();
  if (trees != teleportTrees_) {
    // A change of parent can give any body a new root, so the cached roots are read again before
    // they are used below.
    teleportTrees_ = trees;
    rectBodies_ = false;
    for (Rigidbody2D* rb : bodies_) {
      Transform* t = TransformOf(*rb);
      rectBodies_ = rectBodies_ || t->UnderRect();
      rb->root_ = t->root();
    }
  }
  // No transform has moved since every body was found holding what the world wrote.
  if (touches == teleportTouches_ && !rectBodies_ && !bodiesUnsorted_) return;
  bool moved = false;
  for (Rigidbody2D* rb : bodies_) {
    // Nothing in its tree has moved since every body held what was written.
    if (!rb->body_ || rb->root_->treeTouched() <= consistentAt_) continue;
    if (MovedByCode(*rb)) {
      Teleport(*rb);
      moved = true;
    }
  }
  // Teleport only flags a changed depth, as sorting inside the loop above would shift the list
  // under it.
  if (bodiesUnsorted_) SortBodies();
  // Only a pass that found no move proves that every body held its written pose at this count.
  // After a teleport the next call looks again.
  if (!moved) teleportTouches_ = consistentAt_ = touches;
}

// Puts the body at its transform's pose and keeps its velocity. With previous and current pose
// equal, it is drawn there at once instead of gliding over.
void PhysicsWorld::Teleport(Rigidbody2D& rb) {
  Transform* t = rb.transform();
  const Vector3 p = t->position();
  const float angle = t->eulerZ() * Mathf::Deg2Rad;
  if (!Finite(p) || !std::isfinite(angle)) {
    Debug::LogWarning("Rigidbody2D on \"" + rb.gameObject()->name() +
                      "\": its transform was moved to a non-finite pose; the body stays where it is");
    SyncTransform(rb);
    return;
  }
  rb.body_->SetTransform({p.x, p.y}, angle);
  if (rb.bodyType_ != RigidbodyType2D::Static) rb.body_->SetAwake(true);
  rb.prevPosition_ = rb.curPosition_ = rb.writtenPosition_ = {p.x, p.y};
  rb.prevAngle_ = rb.curAngle_ = rb.writtenAngle_ = angle;
  RecordWritten(rb);
  rb.settled_ = Settled(rb.prevPosition_, rb.curPosition_, rb.prevAngle_, rb.curAngle_);
  allSettled_ = allSettled_ && rb.settled_;
  const int depth = Depth(t);
  if (depth != rb.depth_) {
    rb.depth_ = depth;  // it may have a new parent
    bodiesUnsorted_ = true;
  }
  if (rb.constraintJoint_) rb.ApplyConstraints();  // frozen axes hold at the new place
}

void PhysicsWorld::SortBodies() {
  // Stable, so bodies of equal depth keep their order and a change of parent elsewhere does not
  // reshuffle them.
  std::stable_sort(bodies_.begin(), bodies_.end(),
                   [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->depth_ < b->depth_; });
  bodiesUnsorted_ = false;
}

// Turns a queued move into the velocity that covers it in one step: 0.1 units in 0.02 s makes 5
// per second. The body's own velocity is saved, and FinishBodies gives it back.
void PhysicsWorld::PrepareBodies(float dt) {
  if (!(dt > 0) || !movesQueued_) return;
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    if (!body || (!rb->movePending_ && !rb->rotatePending_)) continue;
    // Box2D caps the travel of one step; a longer move is made as a teleport.
    if (rb->movePending_) {
      const b2Vec2 v = body->GetLinearVelocity();
      rb->savedVelocity_ = {v.x, v.y};
      const b2Vec2 delta = ToB2(rb->moveTarget_) - body->GetPosition();
      // The factor 0.8 leaves a margin below Box2D's cap; beyond that cap the step would shorten
      // the motion and the body would miss its target.
      if (delta.LengthSquared() < 0.8f * b2_maxTranslationSquared) {
        body->SetLinearVelocity({delta.x / dt, delta.y / dt});
      } else {
        body->SetTransform(ToB2(rb->moveTarget_), body->GetAngle());
        // Already at the target, the body must not be carried on by its old velocity in this step.
        body->SetLinearVelocity({0, 0});
      }
    }
    if (rb->rotatePending_) {
      rb->savedAngularVelocity_ = body->GetAngularVelocity();
      // The short way round: the target may be given in another turn (0..360 against -10).
      const float delta = std::remainder(rb->rotateTarget_ - body->GetAngle(), 2.0f * Mathf::PI);
      if (delta * delta < 0.8f * b2_maxRotationSquared) {
        body->SetAngularVelocity(delta / dt);
      } else {
        // Adding the short difference, not setting the target, keeps the angle in its present
        // turn; interpolating to 350 degrees from 0 would otherwise spin almost a full circle.
        body->SetTransform(body->GetPosition(), body->GetAngle() + delta);
        body->SetAngularVelocity(0);
      }
    }
    // The step leaves sleeping bodies out, and setting a zero velocity does not wake one.
    body->SetAwake(true);
  }
}

// Takes back the temporary move velocities, shifts current pose to previous, and writes each
// transform, skipping bodies that are known to stand where they were written.
void PhysicsWorld::FinishBodies(float alpha) {
  // Bodies hold what was written as of the clock: they still do after the writes below.
  const unsigned long long touches = Transform::worldTouches();
  const bool clean = touches == teleportTouches_ && !rectBodies_;
  // The colliders' shapes matched as of the last touch: writing poses cannot change them.
  const bool collidersClean = touches == syncedTouches_;
  // The cached roots can be relied on only if no parent has changed since they were read.
  const bool rootsKnown = Transform::treeChanges() == teleportTrees_;
  bool wrote = false;  // a parent written in this pass moves its children
  bool settled = true;
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    if (!body) continue;
    // A body where the step found it and has left it (asleep, static, or at rest), with
    // nothing pending and its parent where it was, would be written where it stands.
    if (rb->settled_ && !rb->movePending_ && !rb->rotatePending_) {
      const b2Vec2 p = body->GetPosition();
      if (SameBits(p.x, rb->curPosition_.x) && SameBits(p.y, rb->curPosition_.y) &&
          SameBits(body->GetAngle(), rb->curAngle_) &&
          ((clean && !wrote) || (rootsKnown && rb->root_->treeTouched() <= consistentAt_) ||
           ParentVersion(TransformOf(*rb)) == rb->writtenParentVersion_))
        continue;
    }
    if (rb->movePending_) {
      // The computed speed was meant for this step alone; left in place, it would keep the body
      // moving.
      body->SetLinearVelocity({rb->savedVelocity_.x, rb->savedVelocity_.y});
      rb->movePending_ = false;
    }
    if (rb->rotatePending_) {
      body->SetAngularVelocity(rb->savedAngularVelocity_);
      rb->rotatePending_ = false;
    }
    const b2Vec2 p = body->GetPosition();
    rb->prevPosition_ = rb->curPosition_;
    rb->prevAngle_ = rb->curAngle_;
    rb->curPosition_ = {p.x, p.y};
    rb->curAngle_ = body->GetAngle();
    // With a previous x of 1, a current x of 2 and an alpha of 0.3 the transform gets 1.3:
    // interpolated bodies are shown up to one step behind the simulation.
    if (rb->interpolation_ == RigidbodyInterpolation2D::Interpolate)
      wrote |= WritePose(*rb, Vector2::Lerp(rb->prevPosition_, rb->curPosition_, alpha),
                         rb->prevAngle_ + (rb->curAngle_ - rb->prevAngle_) * alpha);
    else
      wrote |= WritePose(*rb, rb->curPosition_, rb->curAngle_);
    rb->settled_ = Settled(rb->prevPosition_, rb->curPosition_, rb->prevAngle_, rb->curAngle_);
    settled = settled && rb->settled_;
  }
  movesQueued_ = false;  // every pending move was taken back above
  allSettled_ = settled;
  const unsigned long long after = wrote ? Transform::worldTouches() : touches;
  // The counters move past this pass's own writes only if they were up to date before it.
  // Otherwise a move made by code earlier would be taken as known and never found.
  if (clean) teleportTouches_ = consistentAt_ = after;
  if (collidersClean) syncedTouches_ = after;
}

void PhysicsWorld::ApplyInterpolation(float alpha) {
  // Nothing moved since every body was written, and every body's poses are one: each
  // would be written where it stands.
  if (allSettled_ && Transform::worldTouches() == teleportTouches_ && Transform::treeChanges() == teleportTrees_ &&
      !rectBodies_ && !bodiesUnsorted_)
    return;
  // Without an interpolated body the poses written by the last step are still right.
  bool any = false;
  for (Rigidbody2D* rb : bodies_) any = any || rb->interpolation_ == RigidbodyInterpolation2D::Interpolate;
  if (!any) return;
  // Moves made by code must be taken in first, or the writes below would put those transforms back
  // to their old poses.
  DetectTeleports();
  const unsigned long long touches = Transform::worldTouches();
  const bool clean = touches == teleportTouches_ && !rectBodies_;
  const bool collidersClean = touches == syncedTouches_;
  bool wrote = false;
  // All bodies, in parent-first order: a child body under an interpolated one must be
  // put back where its own pose says. The roots are fresh: DetectTeleports looked.
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->body_) continue;
    if (rb->settled_ && ((clean && !wrote) || rb->root_->treeTouched() <= consistentAt_ ||
                         ParentVersion(TransformOf(*rb)) == rb->writtenParentVersion_))
      continue;
    if (rb->interpolation_ == RigidbodyInterpolation2D::Interpolate)
      wrote |= WritePose(*rb, Vector2::Lerp(rb->prevPosition_, rb->curPosition_, alpha),
                         rb->prevAngle_ + (rb->curAngle_ - rb->prevAngle_) * alpha);
    else
      wrote |= WritePose(*rb, rb->curPosition_, rb->curAngle_);
  }
  const unsigned long long after = wrote ? Transform::worldTouches() : touches;
  if (clean) teleportTouches_ = consistentAt_ = after;
  if (collidersClean) syncedTouches_ = after;
}

// Writes only if needed and tells whether it did. A moved parent forces a write even for an
// unchanged pose, because the child was carried along with it. The transform's z is kept.
bool PhysicsWorld::WritePose(Rigidbody2D& rb, Vector2 position, float angle) {
  Transform* t = TransformOf(rb);
  const bool parentMoved = ParentVersion(t) != rb.writtenParentVersion_;
  if (!parentMoved && position == rb.writtenPosition_ && angle == rb.writtenAngle_) return false;
  t->SetPosition({position.x, position.y, t->position().z});
  t->SetEulerZ(angle * Mathf::Rad2Deg);
  rb.writtenPosition_ = position;
  rb.writtenAngle_ = angle;
  RecordWritten(rb);
  return true;
}

// ---- colliders ----

Rigidbody2D* PhysicsWorld::FindBodyFor(const Collider2D& c) {
  // The search starts at the collider's own object and the nearest body wins, even one not live
  // yet; Attach deals with that case.
  for (Transform* t = c.transform(); t; t = t->parent())
    for (const auto& component : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(component.get()); rb && !rb->destroyed_) return rb;
  return nullptr;
}

void PhysicsWorld::AddCollider(Collider2D& c) {
  if (c.registered_) return;
  RenewIfEmpty();
  used_ = true;
  c.registered_ = true;
  // The index lets RemoveCollider find the entry without a search.
  c.registryIndex_ = colliders_.size();
  colliders_.push_back(&c);
  Attach(c);
  FlushContacts();
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
  if (!c.registered_) return;
  Detach(c);
  // Left in the list, the pointer would be followed by the next FlushPending, perhaps after the
  // collider is gone.
  std::erase(orphans_, &c);
  // The last entry fills the gap, so the order is not kept. If the collider is itself the last, it
  // is written onto itself and then popped.
  Collider2D* last = colliders_.back();
  colliders_[c.registryIndex_] = last;
  last->registryIndex_ = c.registryIndex_;
  colliders_.pop_back();
  c.registered_ = false;
  FlushContacts();  // its partners hear the Exit now, while the collider still exists
}

void PhysicsWorld::Attach(Collider2D& c) {
  Rigidbody2D* rb = FindBodyFor(c);
  if (rb && !rb->live_) return;  // its body is made later in this activation and takes it then
  AttachTo(c, rb);
}

// Builds the collider's shapes on the body, or on the ground when `rb` is null, and records layer,
// map, scale and version, against which SyncColliders later decides whether the shapes still
// match.
void PhysicsWorld::AttachTo(Collider2D& c, Rigidbody2D* rb) {
  Transform* t = c.transform();
  b2Body* body = rb ? rb->body_ : ground_;
  if (!body) return;
  const BodySpaceMap map = BodySpaceMap::Between(t, rb ? rb->transform() : nullptr);
  b2FixtureDef def;
  def.friction = c.friction();
  def.restitution = c.bounciness();
  def.density = c.density_;
  def.isSensor = c.isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.layer_ = c.gameObject()->layer();
  c.rb_ = rb;
  c.body_ = body;
  c.builtMap_ = map;
  c.builtBodyScale_ = rb ? rb->transform()->lossyScale() : Vector3::one();
  t->VersionBelow(rb ? rb->transform() : nullptr, c.syncedVersion_);
  c.underRect_ = t->UnderRect();
  c.syncRoot_ = t->root();
  rectColliders_ = rectColliders_ || c.underRect_;
  ShapeBuilder builder(body, def, map, c.fixtures_);
  c.BuildShapes(builder);
  // No warning when the map squashes the shape flat, as with a scale of 0: an empty result is
  // expected then.
  if (c.fixtures_.empty() && builder.skipped() > 0 && std::fabs(map.determinant()) > 1e-6f)
    Debug::LogWarning("Collider on \"" + c.gameObject()->name() +
                      "\" has no usable shape (too small, or fewer than three distinct points)");
  if (PhysicsMaterial2D* m = c.material_.get()) m->AddUser(&c);
  // Kept apart from material_, which can be exchanged before the world hears of it; Detach has to
  // sign off from the material it signed on to.
  c.materialInUse_ = c.material_;
  if (rb) {
    rb->colliders_.push_back(&c);
    rb->ApplyMass();
  }
}

// Takes the shapes away but leaves the collider registered. A null body_ marks it as waiting, and
// makes a second call do nothing.
void PhysicsWorld::Detach(Collider2D& c) {
  if (!c.body_) return;
  contacts_->Hold();
  b2Body* body = c.body_;
  // Destroying a fixture ends its contacts; the Exits are queued.
  for (b2Fixture* f : c.fixtures_) body->DestroyFixture(f);
  c.fixtures_.clear();
  if (PhysicsMaterial2D* m = c.materialInUse_.get()) m->RemoveUser(&c);
  c.materialInUse_ = nullptr;
  Rigidbody2D* rb = c.rb_;
  c.rb_ = nullptr;
  c.body_ = nullptr;
  if (rb) {
    std::erase(rb->colliders_, &c);
    if (rb->live_) rb->ApplyMass();
  }
  contacts_->Release();
}

void PhysicsWorld::RebuildCollider(Collider2D& c) {
  if (!c.registered_ || !c.body_) return;
  // Read before Detach, which clears c.rb_.
  Rigidbody2D* rb = c.rb_;
  contacts_->Hold();
  Detach(c);
  AttachTo(c, rb);
  contacts_->Release();
  FlushContacts();
}

// Serves both a changed value in the same material and a different material. In the second case
// the collider first changes over in the user lists.
void PhysicsWorld::ApplyMaterial(Collider2D& c) {
  PhysicsMaterial2D* m = c.material_.get();
  if (c.body_ && c.materialInUse_.get() != m) {
    if (PhysicsMaterial2D* old = c.materialInUse_.get()) old->RemoveUser(&c);
    if (m) m->AddUser(&c);
    c.materialInUse_ = m;
  }
  if (!c.body_) return;
  for (b2Fixture* f : c.fixtures_) {
    f->SetFriction(c.friction());
    f->SetRestitution(c.bounciness());
  }
  // Touching contacts mixed the old values when they began.
  for (b2ContactEdge* e = c.body_->GetContactList(); e; e = e->next) {
    b2Contact* k = e->contact;
    // The list holds the contacts of the whole body, the ground's included, so those of other
    // colliders are passed over.
    if (ColliderOf(k->GetFixtureA()) == &c || ColliderOf(k->GetFixtureB()) == &c) {
      k->ResetFriction();
      k->ResetRestitution();
    }
  }
}

// Gives waiting colliders and joints another chance. It runs before steps and queries, so
// colliders that lost their body are found by both.
void PhysicsWorld::FlushPending() {
  if (!orphans_.empty()) {
    std::vector<Collider2D*> list;
    // Emptied before the work starts. A collider whose next body is not live yet drops out here,
    // and AddBody picks it up.
    list.swap(orphans_);
    for (Collider2D* c : list)
      if (c->registered_ && !c->body_) Attach(*c);
  }
  for (WheelJoint2D* j : joints_)
    if (!j->joint_) j->TryCreate(*this);
}

namespace {
// z plays no part in the flat shapes and is not compared.
bool SameScale(Vector3 a, Vector3 b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
}
}  // namespace

// Rebuilds shapes whose collider moved relative to its body, or in the world when static. Checks
// run from cheap to costly: global counters, then the tree's last touch, then the versions below
// the body, and last the map itself.
void PhysicsWorld::SyncColliders() {
  const unsigned long long touches = Transform::worldTouches();
  const unsigned long long layers = GameObject::layerChanges();
  const unsigned long long trees = Transform::treeChanges();
  // Nothing moved, changed layer or parent since the last look: every collider still
  // matches its shapes.
  if (touches == syncedTouches_ && layers == syncedLayers_ && trees == syncedTrees_ && !rectColliders_) return;
  const bool layersChanged = layers != syncedLayers_;
  const bool treesChanged = trees != syncedTrees_;
  // The old count is saved before it is overwritten: the loop needs it to tell which trees were
  // touched since the last look.
  const unsigned long long since = syncedTouches_;
  syncedTouches_ = touches;
  syncedLayers_ = layers;
  syncedTrees_ = trees;
  bool underRect = false;
  // A body's scale, worked out once for the run of its colliders.
  const Transform* scaled = nullptr;
  Vector3 scale;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D& c = *colliders_[i];
    if (!c.body_) continue;
    if (layersChanged) {
      const int layer = c.gameObject()->layer();
      if (layer != c.layer_) {
        c.layer_ = layer;
        // Refilter makes Box2D ask ShouldCollide again for existing contacts, which now sees the
        // new layer.
        for (b2Fixture* f : c.fixtures_) f->Refilter();
      }
    }
    // Nothing in its whole tree has moved since the last look: its shapes still match.
    if (!layersChanged && !treesChanged && !c.underRect_ && c.syncRoot_->treeTouched() <= since) continue;
    Transform* t = TransformOf(c);
    if (treesChanged) {
      c.underRect_ = t->UnderRect();
      c.syncRoot_ = t->root();
    }
    underRect = underRect || c.underRect_;
    Rigidbody2D* rb = c.rb_;
    const Transform* bodyTransform = rb ? TransformOf(*rb) : nullptr;
    // The shapes hold the collider's place in its body's space: only what lies between
    // them, and the body's scale, can change it (the body moving as a whole cannot).
    unsigned long long version = 0;
    const bool inBody = t->VersionBelow(bodyTransform, version);
    // Colliders of one body that follow each other share a single lossyScale call.
    if (rb && bodyTransform != scaled) {
      scaled = bodyTransform;
      scale = bodyTransform->lossyScale();
    }
    if (inBody && version == c.syncedVersion_ && (!rb || SameScale(scale, c.builtBodyScale_))) continue;
    if (inBody) c.syncedVersion_ = version;
    if (!rb || !inBody) {
      // Moved into or out of a body's tree?
      if (FindBodyFor(c) != rb) {
        // Attach, not AttachTo, so the collider waits if its new body is not live yet.
        Detach(c);
        Attach(c);
        continue;
      }
    }
    // Moved, turned or scaled relative to its body (or, when static, in the world).
    if (BodySpaceMap::Between(t, bodyTransform) != c.builtMap_) {
      Detach(c);
      AttachTo(c, rb);
    } else if (rb) {
      // Something was touched, but the place came out the same: the shapes stay, and just the
      // scale is noted.
      c.builtBodyScale_ = scale;
    }
  }
  // Taken afresh from this pass, so the early exit works again once no checked collider is under a
  // rect.
  rectColliders_ = underRect;
}

// ---- joints and effectors ----

void PhysicsWorld::AddJoint(WheelJoint2D& joint) {
  // Listing does not make the Box2D joint: TryCreate is called from AddBody and FlushPending until
  // it succeeds.
  if (std::find(joints_.begin(), joints_.end(), &joint) == joints_.end()) joints_.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(WheelJoint2D& joint) { std::erase(joints_, &joint); }

void PhysicsWorld::AddEffector(AreaEffector2D& effector) {
  if (std::find(effectors_.begin(), effectors_.end(), &effector) == effectors_.end()) effectors_.push_back(&effector);
}

void PhysicsWorld::RemoveEffector(AreaEffector2D& effector) { std::erase(effectors_, &effector); }

// ---- layers ----

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Debug::LogError("IgnoreLayerCollision: layers are 0 to 31, not " + std::to_string(layer1) + " and " +
                    std::to_string(layer2));
    return;
  }
  // The matrix is kept symmetric, so the order of a pair does not matter: ignoring 3 and 5 clears
  // bit 5 in row 3 and bit 3 in row 5.
  const uint32_t bit2 = 1u << layer2, bit1 = 1u << layer1;
  if (ignore) {
    collides_[layer1] &= ~bit2;
    collides_[layer2] &= ~bit1;
  } else {
    collides_[layer1] |= bit2;
    collides_[layer2] |= bit1;
  }
  // Pairs touching now are filtered again in the next step.
  for (Collider2D* c : colliders_)
    if (c->layer_ == layer1 || c->layer_ == layer2)
      for (b2Fixture* f : c->fixtures_) f->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  // Layers out of range count as not ignored, without an error.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return !LayersCollide(layer1, layer2);
}

// ---- queries ----

namespace {

struct QueryFilter {
  LayerMask mask;
  bool hitTriggers;
  bool Accepts(const b2Fixture* f, const Collider2D* c) const {
    // Asks the object for its layer, not the cached copy, so a change made since the last step
    // already counts.
    return c && (hitTriggers || !f->IsSensor()) && mask.Contains(c->gameObject()->layer());
  }
};

// Box2D reports fixtures in no fixed order. Returning the hit's fraction shortens the ray to it,
// so the last accepted report is the nearest.
class NearestRay final : public b2RayCastCallback {
 public:
  explicit NearestRay(QueryFilter filter) : filter_(filter) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = ColliderOf(f);
    if (!filter_.Accepts(f, c)) return -1;  // look through it
    hit = c;
    this->point = point;
    this->normal = normal;
    this->fraction = fraction;
    return fraction;  // only nearer hits from now on
  }
  Collider2D* hit = nullptr;
  b2Vec2 point, normal;
  float fraction = 0;

 private:
  QueryFilter filter_;
};

// Gathers colliders, not fixtures: one built from several shapes is listed once. The tree query
// matches bounding boxes, so each shape is tested exactly here.
class Overlaps final : public b2QueryCallback {
 public:
  Overlaps(QueryFilter filter, const b2Shape& probe, bool firstOnly)
      : filter_(filter), probe_(probe), firstOnly_(firstOnly) {
    // The probe is given in world coordinates and needs no transform of its own.
    identity_.SetIdentity();
  }
  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = ColliderOf(f);
    if (!filter_.Accepts(f, c)) return true;
    if (std::find(found.begin(), found.end(), c) != found.end()) return true;
    const b2Shape* shape = f->GetShape();
    for (int32 i = 0; i < shape->GetChildCount(); ++i)
      if (b2TestOverlap(&probe_, 0, shape, i, identity_, f->GetBody()->GetTransform())) {
        found.push_back(c);
        // Returning false ends the query. The first hit is whichever the tree yields, not the
        // nearest.
        return !firstOnly_;
      }
    return true;
  }
  std::vector<Collider2D*> found;

 private:
  QueryFilter filter_;
  const b2Shape& probe_;
  bool firstOnly_;
  b2Transform identity_;
};

}  // namespace

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
  // Waiting colliders take part, but transforms moved since the last step are not synced: the
  // query sees the shapes where the world has them.
  FlushPending();
  RaycastHit2D hit;
  const Vector2 dir = direction.normalized();
  // Returns an empty hit for a zero direction; the distance test is written so that NaN fails too.
  if (!Finite(origin) || !Finite(dir) || dir.sqrMagnitude() == 0 || !(distance > 0)) return hit;
  const float length = std::min(distance, kMaxRayDistance);
  NearestRay ray({mask, queriesHitTriggers_});
  world_->RayCast(&ray, {origin.x, origin.y}, {origin.x + dir.x * length, origin.y + dir.y * length});
  if (!ray.hit) return hit;
  hit.collider = ray.hit;
  hit.rigidbody = ray.hit->rb_;
  hit.point = {ray.point.x, ray.point.y};
  hit.normal = {ray.normal.x, ray.normal.y};
  hit.fraction = ray.fraction;
  // The fraction refers to the shortened ray: 0.25 of a length of 10 is 2.5.
  hit.distance = ray.fraction * length;
  return hit;
}

std::vector<Collider2D*> PhysicsWorld::QueryCircle(Vector2 point, float radius, LayerMask mask, bool firstOnly) {
  FlushPending();
  if (!Finite(point) || !std::isfinite(radius)) return {};
  // A negative radius counts as 0, leaving a point probe.
  radius = std::max(radius, 0.0f);
  b2CircleShape circle;
  circle.m_p.Set(point.x, point.y);
  circle.m_radius = radius;
  Overlaps query({mask, queriesHitTriggers_}, circle, firstOnly);
  b2AABB box;
  box.lowerBound.Set(point.x - radius, point.y - radius);
  box.upperBound.Set(point.x + radius, point.y + radius);
  world_->QueryAABB(&query, box);
  return std::move(query.found);
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vector2 point, float radius, LayerMask mask) {
  return QueryCircle(point, radius, mask, false);
}

Collider2D* PhysicsWorld::OverlapCircle(Vector2 point, float radius, LayerMask mask) {
  auto found = QueryCircle(point, radius, mask, true);
  return found.empty() ? nullptr : found.front();
}

// Returns the first accepted fixture that contains the point. Edge and chain shapes enclose no
// area, so Box2D never reports a point inside them.
Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, LayerMask mask) {
  FlushPending();
  if (!Finite(point)) return nullptr;
  class PointQuery final : public b2QueryCallback {
   public:
    PointQuery(QueryFilter filter, b2Vec2 p) : filter_(filter), p_(p) {}
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
      if (!filter_.Accepts(f, c) || !f->TestPoint(p_)) return true;
      found = c;
      return false;
    }
    Collider2D* found = nullptr;

   private:
    QueryFilter filter_;
    b2Vec2 p_;
  } query({mask, queriesHitTriggers_}, {point.x, point.y});
  // The small margin gives the tree a box with some area; TestPoint makes the exact decision.
  b2AABB box;
  box.lowerBound.Set(point.x - b2_linearSlop, point.y - b2_linearSlop);
  box.upperBound.Set(point.x + b2_linearSlop, point.y + b2_linearSlop);
  world_->QueryAABB(&query, box);
  return query.found;
}

}  // namespace Engine
