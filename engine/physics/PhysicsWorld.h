#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Vector2.h"
#include "engine/physics/RaycastHit2D.h"

class b2Body;
class b2World;

namespace Engine {

class AreaEffector2D;
class Collider2D;
class ContactDispatcher;
class Rigidbody2D;
class WheelJoint2D;

// The 2D physics world (Box2D) as a frame subsystem. Each fixed step it
//   1. takes in what game code changed: transforms it moved (teleports), colliders that
//      moved, rescaled or changed layer, pending moves, joints and area forces;
//   2. steps Box2D (8 velocity and 3 position iterations);
//   3. writes the body poses into the transforms;
//   4. delivers the contact and trigger callbacks of the step.
// Bodies with interpolation show the pose between the last two steps: after a step,
// before the frame's updates when no step runs, and again before drawing with the
// frame's exact share of a step. Contacts that end outside a step (a collider disabled
// or destroyed) are delivered as soon as that call returns.
class PhysicsWorld final : public Subsystem {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  PhysicsWorld();
  ~PhysicsWorld() override;

  static PhysicsWorld& Get();
  // Null when no physics has been used since the last reset.
  static PhysicsWorld* Find();

  // After the tweens (-100), which may move bodies, and before drawing, which must see
  // the interpolated poses.
  int Order() const override { return -50; }
  void FrameStart() override;
  void FixedStep(float dt) override;
  void LateFrame() override;

  Vector2 gravity() const;
  void SetGravity(Vector2 gravity);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  bool LayersCollide(int layer1, int layer2) const {
    return layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31 || ((collides_[layer1] >> layer2) & 1u) != 0;
  }

  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask);
  Collider2D* OverlapCircle(Vector2 point, float radius, LayerMask mask);
  std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, LayerMask mask);
  Collider2D* OverlapPoint(Vector2 point, LayerMask mask);

  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int colliderCount() const { return static_cast<int>(colliders_.size()); }

  // ---- engine internals ----
  b2World* world() const { return world_.get(); }
  b2Body* groundBody() const { return ground_; }
  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c);
  void RebuildCollider(Collider2D& c);
  void ApplyMaterial(Collider2D& c);
  void AddJoint(WheelJoint2D& joint);
  void RemoveJoint(WheelJoint2D& joint);
  void AddEffector(AreaEffector2D& effector);
  void RemoveEffector(AreaEffector2D& effector);
  // A body's transform now shows its physics pose; after teleports by the body's API.
  void SyncTransform(Rigidbody2D& rb);
  // Delivers contact callbacks queued outside a step (no-op while delivering).
  void FlushContacts();
  // A body queued a MovePosition or MoveRotation for the next step.
  void NoteMoveQueued() { movesQueued_ = true; }
  // A body's last two poses may differ from what was written.
  void NoteUnsettled() { allSettled_ = false; }
  // Hears each Box2D step just before and after it runs (the benchmark replays them).
  struct StepObserver {
    virtual ~StepObserver() = default;
    virtual void BeforeStep(b2World& world) = 0;
    virtual void AfterStep(b2World& world) = 0;
  };
  void SetStepObserver(StepObserver* observer) { stepObserver_ = observer; }

 private:
  // The circle overlap behind both public forms; `firstOnly` stops at the first hit.
  std::vector<Collider2D*> QueryCircle(Vector2 point, float radius, LayerMask mask, bool firstOnly);
  class Callbacks;

  static Rigidbody2D* FindBodyFor(const Collider2D& c);
  void Attach(Collider2D& c);
  void AttachTo(Collider2D& c, Rigidbody2D* rb);
  void Detach(Collider2D& c);
  void FlushPending();
  void SyncColliders();
  void DetectTeleports();
  void Teleport(Rigidbody2D& rb);
  void PrepareBodies(float dt);
  void FinishBodies(float alpha);
  void ApplyInterpolation(float alpha);
  // False when the transform already showed that pose.
  bool WritePose(Rigidbody2D& rb, Vector2 position, float angle);
  void RecordWritten(Rigidbody2D& rb);
  bool MovedByCode(const Rigidbody2D& rb) const;
  void SortBodies();
  // A world that held things and is empty again starts afresh before the next one comes:
  // Box2D's broad phase and lists keep the order of what went before, so a level built
  // in a used world steps differently from the same level in a fresh one (a replay
  // after play, a second run in one process).
  void RenewIfEmpty();
  bool used_ = false;

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Callbacks> callbacks_;
  std::unique_ptr<ContactDispatcher> contacts_;
  b2Body* ground_ = nullptr;  // holds every collider without a body

  std::vector<Rigidbody2D*> bodies_;  // parents before children
  std::vector<Collider2D*> colliders_;
  std::vector<Collider2D*> orphans_;  // lost their body; attached again before the next step
  std::vector<WheelJoint2D*> joints_;
  std::vector<AreaEffector2D*> effectors_;
  bool bodiesUnsorted_ = false;
  // What SyncColliders last saw of the transform, layer and tree clocks, and whether a
  // collider sits under a UI rect (whose moves those clocks leave out).
  unsigned long long syncedTouches_ = 0;
  unsigned long long syncedLayers_ = 0;
  unsigned long long syncedTrees_ = 0;
  bool rectColliders_ = false;
  // The transform clock at which every body's transform last held what the world wrote
  // (no teleport to look for while it stands), the tree clock its rect check last saw,
  // and whether a body sits under a UI rect (whose moves that clock leaves out).
  unsigned long long teleportTouches_ = ~0ull;
  // A clock at which every body held what the world wrote: a body whose tree has not
  // moved since still does.
  unsigned long long consistentAt_ = 0;
  unsigned long long teleportTrees_ = ~0ull;
  bool rectBodies_ = false;
  // Every body is settled (see Rigidbody2D): with no transform moved, there is nothing
  // to write. And whether a body may have a move queued.
  bool allSettled_ = false;
  bool movesQueued_ = false;
  float predictedAlpha_ = 0;
  StepObserver* stepObserver_ = nullptr;

  std::array<uint32_t, 32> collides_;  // bit b of collides_[a]: layers a and b collide
  bool queriesHitTriggers_ = true;
};

}  // namespace Engine
