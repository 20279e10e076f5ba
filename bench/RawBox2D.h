#pragma once
// Raw Box2D beside the game's physics: a copy of a world, and a tape of what the game
// handed Box2D step by step, replayed into a fresh copy; the figures that compare a game
// frame with plain Box2D stepping share them.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace Bench {

// A plain Box2D world with copies of every body, fixture and wheel joint of a source
// world; `bodies` and `joints` follow the source's own lists.
struct CopiedWorld {
  std::unique_ptr<b2World> world;
  std::vector<b2Body*> bodies;
  std::vector<b2WheelJoint*> joints;
};

inline CopiedWorld CopyWorld(b2World& source) {
  CopiedWorld out;
  out.world = std::make_unique<b2World>(source.GetGravity());
  b2World* copy = out.world.get();
  std::map<const b2Body*, b2Body*> bodies;
  for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.linearDamping = b->GetLinearDamping();
    def.angularDamping = b->GetAngularDamping();
    def.gravityScale = b->GetGravityScale();
    def.bullet = b->IsBullet();
    def.enabled = b->IsEnabled();
    def.awake = b->IsAwake();
    def.allowSleep = b->IsSleepingAllowed();
    def.fixedRotation = b->IsFixedRotation();
    b2Body* made = copy->CreateBody(&def);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      made->CreateFixture(&fd);
    }
    if (def.type == b2_dynamicBody) {
      b2MassData mass;
      b->GetMassData(&mass);
      made->SetMassData(&mass);
    }
    bodies[b] = made;
    out.bodies.push_back(made);
  }
  for (b2Joint* j = source.GetJointList(); j; j = j->GetNext()) {
    if (j->GetType() != e_wheelJoint) continue;
    auto* w = static_cast<b2WheelJoint*>(j);
    b2WheelJointDef def;
    def.bodyA = bodies[w->GetBodyA()];
    def.bodyB = bodies[w->GetBodyB()];
    def.localAnchorA = w->GetLocalAnchorA();
    def.localAnchorB = w->GetLocalAnchorB();
    def.localAxisA = w->GetLocalAxisA();
    def.enableMotor = w->IsMotorEnabled();
    def.motorSpeed = w->GetMotorSpeed();
    def.maxMotorTorque = w->GetMaxMotorTorque();
    def.stiffness = w->GetStiffness();
    def.damping = w->GetDamping();
    def.enableLimit = w->IsLimitEnabled();
    def.lowerTranslation = w->GetLowerLimit();
    def.upperTranslation = w->GetUpperLimit();
    def.collideConnected = w->GetCollideConnected();
    out.joints.push_back(static_cast<b2WheelJoint*>(copy->CreateJoint(&def)));
  }
  return out;
}

struct BodyState {
  b2Vec2 position;
  float angle;
  b2Vec2 velocity;
  float spin;
  bool awake;
  bool operator==(const BodyState&) const = default;
};
struct MotorState {
  float speed;
  float torque;
  bool on;
  bool operator==(const MotorState&) const = default;
};

inline BodyState StateOf(const b2Body& b) {
  return {b.GetPosition(), b.GetAngle(), b.GetLinearVelocity(), b.GetAngularVelocity(), b.IsAwake()};
}

// What the game handed Box2D step by step: a copy of the world before the first step,
// then for every step each body's state just before it and just after it, and each
// wheel motor's setting. Between two steps the game may push, spin, teleport or wake a
// body; the replay applies the same changes to its own world.
class StepTape final : public Engine::PhysicsWorld::StepObserver {
 public:
  void BeforeStep(b2World& world) override {
    if (stopped_) return;
    if (!start_.world) {
      start_ = CopyWorld(world);
      for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) source_.push_back(b);
      for (b2Joint* j = world.GetJointList(); j; j = j->GetNext())
        if (j->GetType() == e_wheelJoint) motors_.push_back(static_cast<b2WheelJoint*>(j));
    }
    // A body made or lost on the way ends the tape: the copy would no longer match.
    if (world.GetBodyCount() != static_cast<int>(source_.size())) {
      stopped_ = true;
      return;
    }
    for (b2Body* b : source_) before_.push_back(StateOf(*b));
    for (b2WheelJoint* j : motors_) motorStates_.push_back({j->GetMotorSpeed(), j->GetMaxMotorTorque(), j->IsMotorEnabled()});
  }
  void AfterStep(b2World&) override {
    if (stopped_) return;
    for (b2Body* b : source_) after_.push_back(StateOf(*b));
    ++steps_;
  }
  int steps() const { return steps_; }

  // The replay world, made fresh for each run.
  CopiedWorld Fresh() const { return CopyWorld(*start_.world); }

  // Steps a fresh copy through the tape; seconds spent in the loop.
  double Replay() const {
    CopiedWorld raw = Fresh();
    const size_t n = source_.size();
    const float dt = Engine::Time::fixedDeltaTime();
    auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < steps_; ++step) {
      const size_t at = static_cast<size_t>(step) * n;
      if (step > 0) {
        for (size_t i = 0; i < n; ++i) {
          const BodyState& was = after_[at - n + i];
          const BodyState& now = before_[at + i];
          if (was == now) continue;
          b2Body* b = raw.bodies[i];
          if (now.position != was.position || now.angle != was.angle)
            b->SetTransform(b->GetPosition() + (now.position - was.position), b->GetAngle() + (now.angle - was.angle));
          if (now.velocity != was.velocity) b->SetLinearVelocity(b->GetLinearVelocity() + (now.velocity - was.velocity));
          if (now.spin != was.spin) b->SetAngularVelocity(b->GetAngularVelocity() + (now.spin - was.spin));
          if (now.awake != was.awake) b->SetAwake(now.awake);
        }
      }
      const size_t m = motors_.size();
      for (size_t j = 0; j < m; ++j) {
        const MotorState& now = motorStates_[static_cast<size_t>(step) * m + j];
        if (step > 0 && now == motorStates_[static_cast<size_t>(step - 1) * m + j]) continue;
        b2WheelJoint* w = raw.joints[j];
        w->EnableMotor(now.on);
        w->SetMotorSpeed(now.speed);
        w->SetMaxMotorTorque(now.torque);
      }
      raw.world->Step(dt, Engine::PhysicsWorld::kVelocityIterations, Engine::PhysicsWorld::kPositionIterations);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  CopiedWorld start_;
  std::vector<b2Body*> source_;
  std::vector<b2WheelJoint*> motors_;
  std::vector<BodyState> before_, after_;
  std::vector<MotorState> motorStates_;
  int steps_ = 0;
  bool stopped_ = false;
};

// Whether every moving body of the world sleeps.
inline bool AtRest(b2World& world) {
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() != b2_staticBody && b->IsAwake()) return false;
  return true;
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

inline int Repeats() {
  const char* env = std::getenv("TUMBLE_BENCH_REPEATS");
  return env ? std::max(1, std::atoi(env)) : 5;
}

}  // namespace Bench
