#pragma once
// Raw Box2D beside the game's physics: a copy of a world, and a tape of what the game
// handed Box2D step by step, replayed into a fresh copy; the figures that compare a game
// frame with plain Box2D stepping share them.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace Bench {

// What it takes to make again what a world holds: the definitions of a body, a fixture
// (its shape included) and a wheel joint (without its bodies) as they stand now.
inline b2BodyDef BodyDefOf(const b2Body& b) {
  b2BodyDef def;
  def.type = b.GetType();
  def.position = b.GetPosition();
  def.angle = b.GetAngle();
  def.linearVelocity = b.GetLinearVelocity();
  def.angularVelocity = b.GetAngularVelocity();
  def.linearDamping = b.GetLinearDamping();
  def.angularDamping = b.GetAngularDamping();
  def.gravityScale = b.GetGravityScale();
  def.bullet = b.IsBullet();
  def.enabled = b.IsEnabled();
  def.awake = b.IsAwake();
  def.allowSleep = b.IsSleepingAllowed();
  def.fixedRotation = b.IsFixedRotation();
  return def;
}

inline b2FixtureDef FixtureDefOf(const b2Fixture& f) {
  b2FixtureDef fd;
  fd.shape = f.GetShape();
  fd.density = f.GetDensity();
  fd.friction = f.GetFriction();
  fd.restitution = f.GetRestitution();
  fd.isSensor = f.IsSensor();
  fd.filter = f.GetFilterData();
  return fd;
}

inline b2WheelJointDef WheelJointDefOf(const b2WheelJoint& w) {
  b2WheelJointDef def;
  def.localAnchorA = w.GetLocalAnchorA();
  def.localAnchorB = w.GetLocalAnchorB();
  def.localAxisA = w.GetLocalAxisA();
  def.enableMotor = w.IsMotorEnabled();
  def.motorSpeed = w.GetMotorSpeed();
  def.maxMotorTorque = w.GetMaxMotorTorque();
  def.stiffness = w.GetStiffness();
  def.damping = w.GetDamping();
  def.enableLimit = w.IsLimitEnabled();
  def.lowerTranslation = w.GetLowerLimit();
  def.upperTranslation = w.GetUpperLimit();
  def.collideConnected = w.GetCollideConnected();
  return def;
}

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
  // Box2D puts each new body and joint at the head of its list: made in reverse, the
  // copy's lists run in the source's order, so a copy of a copy still lines up and
  // Box2D meets the bodies in the same order as the game's world.
  std::vector<b2Body*> sources;
  for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) sources.push_back(b);
  std::map<const b2Body*, b2Body*> bodies;
  out.bodies.resize(sources.size());
  for (size_t i = sources.size(); i-- > 0;) {
    b2Body* b = sources[i];
    const b2BodyDef def = BodyDefOf(*b);
    b2Body* made = copy->CreateBody(&def);
    // Fixtures are listed the same way: made in reverse too.
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
    for (size_t k = fixtures.size(); k-- > 0;) {
      const b2FixtureDef fd = FixtureDefOf(*fixtures[k]);
      made->CreateFixture(&fd);
    }
    if (def.type == b2_dynamicBody) {
      b2MassData mass;
      b->GetMassData(&mass);
      made->SetMassData(&mass);
    }
    bodies[b] = made;
    out.bodies[i] = made;
  }
  std::vector<b2WheelJoint*> wheels;
  for (b2Joint* j = source.GetJointList(); j; j = j->GetNext())
    if (j->GetType() == e_wheelJoint) wheels.push_back(static_cast<b2WheelJoint*>(j));
  out.joints.resize(wheels.size());
  for (size_t i = wheels.size(); i-- > 0;) {
    b2WheelJoint* w = wheels[i];
    b2WheelJointDef def = WheelJointDefOf(*w);
    def.bodyA = bodies[w->GetBodyA()];
    def.bodyB = bodies[w->GetBodyB()];
    out.joints[i] = static_cast<b2WheelJoint*>(copy->CreateJoint(&def));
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
// What a wheel joint is set to: motor, spring and travel limits.
struct JointState {
  float speed;
  float torque;
  bool on;
  float stiffness;
  float damping;
  bool limit;
  float lower;
  float upper;
  bool operator==(const JointState&) const = default;
};
struct FixtureSetup {
  float friction;
  float restitution;
  float density;
  bool sensor;
  uint16 category, mask;
  int16 group;
  bool operator==(const FixtureSetup&) const = default;
};
// What the game may change on a body between steps besides its motion: its mass (the
// car's centre of mass, a heavier car), type, damping, gravity and fixtures' materials.
struct BodySetup {
  b2BodyType type;
  b2MassData mass;
  float gravityScale;
  float linearDamping;
  float angularDamping;
  bool fixedRotation;
  bool bullet;
  bool enabled;
  std::vector<FixtureSetup> fixtures;  // in the body's list order
  bool operator==(const BodySetup& o) const {
    return type == o.type && mass.mass == o.mass.mass && mass.I == o.mass.I && mass.center == o.mass.center &&
           gravityScale == o.gravityScale && linearDamping == o.linearDamping && angularDamping == o.angularDamping &&
           fixedRotation == o.fixedRotation && bullet == o.bullet && enabled == o.enabled && fixtures == o.fixtures;
  }
};

inline BodyState StateOf(const b2Body& b) {
  return {b.GetPosition(), b.GetAngle(), b.GetLinearVelocity(), b.GetAngularVelocity(), b.IsAwake()};
}

inline JointState StateOf(const b2WheelJoint& j) {
  return {j.GetMotorSpeed(), j.GetMaxMotorTorque(), j.IsMotorEnabled(), j.GetStiffness(),
          j.GetDamping(),    j.IsLimitEnabled(),    j.GetLowerLimit(),   j.GetUpperLimit()};
}

inline BodySetup SetupOf(const b2Body& b) {
  BodySetup s;
  s.type = b.GetType();
  b.GetMassData(&s.mass);
  s.gravityScale = b.GetGravityScale();
  s.linearDamping = b.GetLinearDamping();
  s.angularDamping = b.GetAngularDamping();
  s.fixedRotation = b.IsFixedRotation();
  s.bullet = b.IsBullet();
  s.enabled = b.IsEnabled();
  for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
    const b2Filter& filter = f->GetFilterData();
    s.fixtures.push_back({f->GetFriction(), f->GetRestitution(), f->GetDensity(), f->IsSensor(), filter.categoryBits,
                          filter.maskBits, filter.groupIndex});
  }
  return s;
}

// What the game handed Box2D step by step: a copy of the world before the first step,
// then for every step each body's state just before it and just after it, each wheel
// joint's setting, and each change of a body's mass, type, damping or materials. Between
// two steps the game may push, spin, teleport or wake a body, move its centre of mass or
// retune a spring; the replay applies the same changes to its own world, so that it runs
// the same course as the game (Replay's `drift` tells how closely it did).
//
// Not on the tape: forces that last through a step (Force mode, area effectors; Box2D
// does not show them), fixtures and joints made or lost on the way, and other joint
// types. A body made or lost on the way ends the tape; complete() says whether it lasted
// to the end of the recording.
class StepTape final : public Engine::PhysicsWorld::StepObserver {
 public:
  void BeforeStep(b2World& world) override {
    if (stopped_) return;
    if (!start_.world) {
      start_ = CopyWorld(world);
      for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        source_.push_back(b);
        setups_.push_back(SetupOf(*b));
      }
      for (b2Joint* j = world.GetJointList(); j; j = j->GetNext())
        if (j->GetType() == e_wheelJoint) motors_.push_back(static_cast<b2WheelJoint*>(j));
    }
    // A body made or lost on the way ends the tape: the copy would no longer match.
    if (world.GetBodyCount() != static_cast<int>(source_.size())) {
      stopped_ = true;
      return;
    }
    for (size_t i = 0; i < source_.size(); ++i) {
      const b2Body& b = *source_[i];
      before_.push_back(StateOf(b));
      BodySetup now = SetupOf(b);
      if (!(now == setups_[i])) {
        changes_.push_back({steps_, i, now});
        setups_[i] = std::move(now);
      }
    }
    for (b2WheelJoint* j : motors_) jointStates_.push_back(StateOf(*j));
  }
  void AfterStep(b2World&) override {
    if (stopped_) return;
    for (b2Body* b : source_) after_.push_back(StateOf(*b));
    ++steps_;
  }
  int steps() const { return steps_; }
  bool complete() const { return !stopped_; }

  // The replay world, made fresh for each run.
  CopiedWorld Fresh() const { return CopyWorld(*start_.world); }

  // Steps a fresh copy through the tape; seconds spent in the loop. `drift`, when
  // given, gets the furthest any body of the copy ended up from the game's after a step.
  double Replay(float* drift = nullptr) const {
    CopiedWorld raw = Fresh();
    const size_t n = source_.size();
    const size_t m = motors_.size();
    const float dt = Engine::Time::fixedDeltaTime();
    size_t change = 0;
    float furthest = 0;
    auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < steps_; ++step) {
      const size_t at = static_cast<size_t>(step) * n;
      for (; change < changes_.size() && changes_[change].step == step; ++change) Apply(changes_[change], raw);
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
      for (size_t j = 0; j < m; ++j) {
        const JointState& now = jointStates_[static_cast<size_t>(step) * m + j];
        if (step > 0 && now == jointStates_[static_cast<size_t>(step - 1) * m + j]) continue;
        b2WheelJoint* w = raw.joints[j];
        w->EnableMotor(now.on);
        w->SetMotorSpeed(now.speed);
        w->SetMaxMotorTorque(now.torque);
        w->SetStiffness(now.stiffness);
        w->SetDamping(now.damping);
        w->EnableLimit(now.limit);
        w->SetLimits(now.lower, now.upper);
      }
      raw.world->Step(dt, Engine::PhysicsWorld::kVelocityIterations, Engine::PhysicsWorld::kPositionIterations);
      if (drift)
        for (size_t i = 0; i < n; ++i)
          furthest = std::max(furthest, (raw.bodies[i]->GetPosition() - after_[at + i].position).Length());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (drift) *drift = furthest;
    return seconds;
  }

 private:
  struct SetupChange {
    int step;
    size_t body;
    BodySetup setup;
  };
  // Applied before the step's motion changes, as the game made it: a new centre of mass
  // moves the velocity the way it did in the game, and the tape's velocity change
  // already holds that.
  static void Apply(const SetupChange& c, const CopiedWorld& raw) {
    b2Body* b = raw.bodies[c.body];
    const b2Vec2 v = b->GetLinearVelocity();
    const float w = b->GetAngularVelocity();
    const bool awake = b->IsAwake();
    const BodySetup& s = c.setup;
    if (b->GetType() != s.type) b->SetType(s.type);
    if (b->IsEnabled() != s.enabled) b->SetEnabled(s.enabled);
    b->SetGravityScale(s.gravityScale);
    b->SetLinearDamping(s.linearDamping);
    b->SetAngularDamping(s.angularDamping);
    if (b->IsFixedRotation() != s.fixedRotation) b->SetFixedRotation(s.fixedRotation);
    b->SetBullet(s.bullet);
    size_t k = 0;
    // Materials follow the fixtures while the copy has as many as the game's body.
    for (b2Fixture* f = b->GetFixtureList(); f && k < s.fixtures.size(); f = f->GetNext(), ++k) {
      const FixtureSetup& fs = s.fixtures[k];
      f->SetFriction(fs.friction);
      f->SetRestitution(fs.restitution);
      f->SetDensity(fs.density);
      f->SetSensor(fs.sensor);
      b2Filter filter;
      filter.categoryBits = fs.category;
      filter.maskBits = fs.mask;
      filter.groupIndex = fs.group;
      const b2Filter& had = f->GetFilterData();
      if (had.categoryBits != filter.categoryBits || had.maskBits != filter.maskBits || had.groupIndex != filter.groupIndex)
        f->SetFilterData(filter);
    }
    // Touching contacts mixed the old materials when they began, as in the game.
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
      e->contact->ResetFriction();
      e->contact->ResetRestitution();
    }
    if (s.type == b2_dynamicBody) {
      b2MassData mass = s.mass;
      b->SetMassData(&mass);
    }
    // Box2D moved the velocity with the centre; the game's body moved it the same way,
    // and that is in the tape's change of velocity between the steps.
    b->SetLinearVelocity(v);
    b->SetAngularVelocity(w);
    b->SetAwake(awake);
  }

  CopiedWorld start_;
  std::vector<b2Body*> source_;
  std::vector<BodySetup> setups_;  // the latest of each body
  std::vector<b2WheelJoint*> motors_;
  std::vector<BodyState> before_, after_;
  std::vector<JointState> jointStates_;
  std::vector<SetupChange> changes_;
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
