#pragma once
// A tape of a level's Box2D steps for a raw Box2D replay, where bodies, fixtures and
// joints come and go on the way (coins taken, mascots killed, rocks dropped, obstacles
// shattered into fragments, pooled objects switched off).
//
// Recording keeps, for every step, each body's pose, speeds and settings just before the
// step, and every body, fixture and wheel joint made or lost since the step before. Then
// one untimed walk through a fresh raw world turns that into a list of operations per
// step: make and destroy what the game made and destroyed, and wherever the raw body is
// not where the game's body is at the start of a step (the game teleported or pushed it,
// or forces Box2D cannot show us, such as an updraft's, moved it), set it there. Timed
// replays apply only that list and step, so the raw side steps the same bodies along the
// same paths as the game with no bookkeeping of its own in the loop. Box2D is
// deterministic, so every replay of the list runs the same path as the walk did.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Time.h"
#include "bench/RawBox2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace Bench {

class LevelTape final : public Engine::PhysicsWorld::StepObserver {
 public:
  LevelTape() : store_(std::make_unique<b2World>(b2Vec2(0, 0))) {}

  void BeforeStep(b2World& world) override {
    Step& step = steps_.emplace_back();
    if (world.GetGravity() != gravity_ || steps_.size() == 1) {
      gravity_ = world.GetGravity();
      step.gravity = gravity_;
      step.gravityChanged = true;
    }
    FollowBodies(world, step);
    FollowJoints(world, step);
  }
  void AfterStep(b2World&) override {}

  int steps() const { return static_cast<int>(steps_.size()); }
  // Bodies and fixtures made after the first step, and the raw corrections of the walk.
  int bodiesMadeOnTheWay() const { return madeOnTheWay_; }
  int corrections() const { return corrections_; }

  // The untimed walk that turns the tape into the replay's operations.
  void Prepare() {
    ops_.assign(steps_.size(), {});
    corrections_ = 0;
    Raw raw;
    for (size_t s = 0; s < steps_.size(); ++s) {
      PlanStep(raw, s);  // applies what it plans
      raw.world->Step(Engine::Time::fixedDeltaTime(), Engine::PhysicsWorld::kVelocityIterations,
                      Engine::PhysicsWorld::kPositionIterations);
    }
    prepared_ = true;
  }

  // Steps a fresh raw world through the prepared operations; seconds spent in the loop.
  double Replay() {
    if (!prepared_) Prepare();
    Raw raw;
    const float dt = Engine::Time::fixedDeltaTime();
    // The world as the window found it is made before the clock starts, as the game's
    // level was loaded before its window.
    if (!ops_.empty())
      for (const Op& op : ops_[0]) Apply(raw, op);
    auto start = std::chrono::steady_clock::now();
    for (size_t s = 0; s < ops_.size(); ++s) {
      if (s > 0)
        for (const Op& op : ops_[s]) Apply(raw, op);
      raw.world->Step(dt, Engine::PhysicsWorld::kVelocityIterations, Engine::PhysicsWorld::kPositionIterations);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  struct State {
    b2Vec2 position;
    float angle;
    b2Vec2 velocity;
    float spin;
    bool awake;
  };
  struct Settings {
    b2BodyType type;
    float gravityScale, linearDamping, angularDamping;
    bool bullet, fixedRotation, allowSleep, enabled;
    float mass, inertia;
    b2Vec2 center;
    bool operator==(const Settings&) const = default;
  };
  struct FixtureSettings {
    float friction, restitution, density;
    bool sensor;
    uint16_t category, mask;
    int16_t group;
    bool operator==(const FixtureSettings&) const = default;
  };
  struct Live {
    int slot;
    State state;
    Settings settings;
  };
  struct JointLive {
    int slot;
    float speed, torque;
    bool on;
  };
  // What the game did before one step.
  struct Step {
    bool gravityChanged = false;
    b2Vec2 gravity{0, 0};
    std::vector<int> bodiesLost, fixturesLost, jointsLost;
    std::vector<int> bodiesMade;                               // body slots, with their fixtures below
    std::vector<int> fixturesMade;                             // fixture slots
    std::vector<std::pair<int, FixtureSettings>> fixturesSet;  // fixture slot, its new settings
    std::vector<int> jointsMade;
    std::vector<Live> bodies;
    std::vector<JointLive> joints;
  };

  // One operation of the replay, applied before a step.
  struct MakeBody { int slot; };
  struct LoseBody { int slot; };
  struct MakeFixture { int slot; };
  struct LoseFixture { int slot; };
  struct SetFixture { int slot; FixtureSettings settings; };
  struct SetBody { int slot; Settings settings; };
  struct SetPose { int slot; b2Vec2 position; float angle; };
  struct SetSpeeds { int slot; b2Vec2 velocity; float spin; };
  struct SetAwake { int slot; bool awake; };
  struct MakeJoint { int slot; };
  struct LoseJoint { int slot; };
  struct SetMotor { int slot; float speed, torque; bool on; };
  struct SetGravity { b2Vec2 gravity; };
  using Op = std::variant<MakeBody, LoseBody, MakeFixture, LoseFixture, SetFixture, SetBody, SetPose, SetSpeeds,
                          SetAwake, MakeJoint, LoseJoint, SetMotor, SetGravity>;

  // A raw world and its objects by slot.
  struct Raw {
    std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0, -10));
    std::vector<b2Body*> bodies;
    std::vector<b2Fixture*> fixtures;
    std::vector<b2WheelJoint*> joints;
  };

  // A body slot's make; its fixtures are slots of their own.
  struct BodyMake {
    b2BodyDef def;
  };
  // A fixture slot: its body slot and a copy of it held in the store world.
  struct FixtureMake {
    int body;
    b2Fixture* copy;
  };
  struct JointMake {
    b2WheelJointDef def;  // bodies as slots, in the pointers' place
    int bodyA, bodyB;
  };

  static State StateOf(const b2Body& b) {
    return {b.GetPosition(), b.GetAngle(), b.GetLinearVelocity(), b.GetAngularVelocity(), b.IsAwake()};
  }
  static Settings SettingsOf(const b2Body& b) {
    b2MassData mass;
    b.GetMassData(&mass);
    return {b.GetType(),          b.GetGravityScale(), b.GetLinearDamping(), b.GetAngularDamping(),
            b.IsBullet(),         b.IsFixedRotation(), b.IsSleepingAllowed(), b.IsEnabled(),
            mass.mass,            mass.I,              mass.center};
  }
  static FixtureSettings SettingsOf(const b2Fixture& f) {
    const b2Filter& filter = f.GetFilterData();
    return {f.GetFriction(), f.GetRestitution(), f.GetDensity(), f.IsSensor(),
            filter.categoryBits, filter.maskBits, filter.groupIndex};
  }
  static bool SameShape(const b2Shape& a, const b2Shape& b) {
    if (a.GetType() != b.GetType() || a.m_radius != b.m_radius) return false;
    switch (a.GetType()) {
      case b2Shape::e_circle:
        return static_cast<const b2CircleShape&>(a).m_p == static_cast<const b2CircleShape&>(b).m_p;
      case b2Shape::e_polygon: {
        const auto& p = static_cast<const b2PolygonShape&>(a);
        const auto& q = static_cast<const b2PolygonShape&>(b);
        return p.m_count == q.m_count && std::equal(p.m_vertices, p.m_vertices + p.m_count, q.m_vertices);
      }
      case b2Shape::e_edge: {
        const auto& p = static_cast<const b2EdgeShape&>(a);
        const auto& q = static_cast<const b2EdgeShape&>(b);
        return p.m_vertex0 == q.m_vertex0 && p.m_vertex1 == q.m_vertex1 && p.m_vertex2 == q.m_vertex2 &&
               p.m_vertex3 == q.m_vertex3 && p.m_oneSided == q.m_oneSided;
      }
      case b2Shape::e_chain: {
        const auto& p = static_cast<const b2ChainShape&>(a);
        const auto& q = static_cast<const b2ChainShape&>(b);
        return p.m_count == q.m_count && std::equal(p.m_vertices, p.m_vertices + p.m_count, q.m_vertices) &&
               p.m_prevVertex == q.m_prevVertex && p.m_nextVertex == q.m_nextVertex;
      }
      default: return false;
    }
  }

  // Bodies and fixtures: a pointer seen before with the same shape is the same object;
  // anything else is new, and what is no longer there is lost.
  void FollowBodies(b2World& world, Step& step) {
    std::unordered_map<const b2Body*, int> bodies;
    std::unordered_map<const b2Fixture*, int> fixtures;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
      auto known = bodySlots_.find(b);
      int slot;
      if (known != bodySlots_.end()) {
        slot = known->second;
      } else {
        slot = static_cast<int>(bodyMakes_.size());
        const b2BodyDef def = BodyDefOf(*b);
        bodyMakes_.push_back({def});
        step.bodiesMade.push_back(slot);
        if (steps_.size() > 1) ++madeOnTheWay_;
      }
      bodies[b] = slot;
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        auto seen = fixtureSlots_.find(f);
        if (seen != fixtureSlots_.end() && known != bodySlots_.end() && fixtureMakes_[seen->second].body == slot &&
            SameShape(*f->GetShape(), *fixtureMakes_[seen->second].copy->GetShape())) {
          const int fs = seen->second;
          fixtures[f] = fs;
          const FixtureSettings now = SettingsOf(*f);
          if (!(now == fixtureSettings_[fs])) {
            fixtureSettings_[fs] = now;
            step.fixturesSet.emplace_back(fs, now);
          }
          continue;
        }
        const int fs = static_cast<int>(fixtureMakes_.size());
        b2BodyDef holder;
        const b2FixtureDef fd = FixtureDefOf(*f);
        fixtureMakes_.push_back({slot, store_->CreateBody(&holder)->CreateFixture(&fd)});
        fixtureSettings_.push_back(SettingsOf(*f));
        fixtures[f] = fs;
        step.fixturesMade.push_back(fs);
      }
      step.bodies.push_back({slot, StateOf(*b), SettingsOf(*b)});
    }
    for (const auto& [f, fs] : fixtureSlots_) {
      auto now = fixtures.find(f);
      if (now == fixtures.end() || now->second != fs) step.fixturesLost.push_back(fs);
    }
    for (const auto& [b, slot] : bodySlots_) {
      auto now = bodies.find(b);
      if (now == bodies.end() || now->second != slot) step.bodiesLost.push_back(slot);
    }
    // Fixed orders, so that every walk and replay does the same thing.
    std::sort(step.fixturesLost.begin(), step.fixturesLost.end());
    std::sort(step.bodiesLost.begin(), step.bodiesLost.end());
    // Fixtures of a lost body go with it.
    std::erase_if(step.fixturesLost, [&](int fs) {
      return std::binary_search(step.bodiesLost.begin(), step.bodiesLost.end(), fixtureMakes_[fs].body);
    });
    bodySlots_ = std::move(bodies);
    fixtureSlots_ = std::move(fixtures);
  }

  void FollowJoints(b2World& world, Step& step) {
    std::unordered_map<const b2Joint*, int> joints;
    for (b2Joint* j = world.GetJointList(); j; j = j->GetNext()) {
      if (j->GetType() != e_wheelJoint) continue;
      auto* w = static_cast<b2WheelJoint*>(j);
      const int a = bodySlots_.at(w->GetBodyA()), b = bodySlots_.at(w->GetBodyB());
      auto known = jointSlots_.find(j);
      int slot;
      if (known != jointSlots_.end() && jointMakes_[known->second].bodyA == a && jointMakes_[known->second].bodyB == b &&
          !std::binary_search(step.bodiesLost.begin(), step.bodiesLost.end(), a) &&
          !std::binary_search(step.bodiesLost.begin(), step.bodiesLost.end(), b)) {
        slot = known->second;
      } else {
        slot = static_cast<int>(jointMakes_.size());
        const b2WheelJointDef def = WheelJointDefOf(*w);
        jointMakes_.push_back({def, a, b});
        step.jointsMade.push_back(slot);
      }
      joints[j] = slot;
      step.joints.push_back({slot, w->GetMotorSpeed(), w->GetMaxMotorTorque(), w->IsMotorEnabled()});
    }
    for (const auto& [j, slot] : jointSlots_) {
      auto now = joints.find(j);
      if (now == joints.end() || now->second != slot) step.jointsLost.push_back(slot);
    }
    std::sort(step.jointsLost.begin(), step.jointsLost.end());
    jointSlots_ = std::move(joints);
  }

  // The operations of one step, applied to the walk's world as they are planned: what the
  // game made and lost, then whatever the raw world shows differently from the game's
  // world just before the step.
  void PlanStep(Raw& raw, size_t s) {
    const Step& step = steps_[s];
    std::vector<Op>& ops = ops_[s];
    if (step.gravityChanged) ops.push_back(SetGravity{step.gravity});
    for (int slot : step.jointsLost) ops.push_back(LoseJoint{slot});
    for (int slot : step.fixturesLost) ops.push_back(LoseFixture{slot});
    for (int slot : step.bodiesLost) ops.push_back(LoseBody{slot});
    // Box2D puts what is made first in its lists: made back to front, the raw lists keep
    // the game's order.
    for (auto it = step.bodiesMade.rbegin(); it != step.bodiesMade.rend(); ++it) ops.push_back(MakeBody{*it});
    for (auto it = step.fixturesMade.rbegin(); it != step.fixturesMade.rend(); ++it) ops.push_back(MakeFixture{*it});
    for (const auto& [slot, settings] : step.fixturesSet) ops.push_back(SetFixture{slot, settings});
    for (int slot : step.jointsMade) ops.push_back(MakeJoint{slot});
    // The structure first, so the comparisons below see the bodies as made.
    for (const Op& op : ops) Apply(raw, op);
    const size_t planned = ops.size();
    for (const Live& live : step.bodies) {
      b2Body* b = raw.bodies[static_cast<size_t>(live.slot)];
      if (!(SettingsOf(*b) == live.settings)) ops.push_back(SetBody{live.slot, live.settings});
      const State was = StateOf(*b);
      const State& now = live.state;
      if (Far(was.position, now.position, kPoseTolerance) || std::fabs(was.angle - now.angle) > kPoseTolerance)
        ops.push_back(SetPose{live.slot, now.position, now.angle});
      if (now.awake && (Far(was.velocity, now.velocity, kSpeedTolerance) || std::fabs(was.spin - now.spin) > kSpeedTolerance))
        ops.push_back(SetSpeeds{live.slot, now.velocity, now.spin});
      if (was.awake != now.awake) ops.push_back(SetAwake{live.slot, now.awake});
    }
    for (const JointLive& live : step.joints) {
      const b2WheelJoint* w = raw.joints[static_cast<size_t>(live.slot)];
      if (w->GetMotorSpeed() != live.speed || w->GetMaxMotorTorque() != live.torque || w->IsMotorEnabled() != live.on)
        ops.push_back(SetMotor{live.slot, live.speed, live.torque, live.on});
    }
    for (size_t i = planned; i < ops.size(); ++i) Apply(raw, ops[i]);
    corrections_ += static_cast<int>(ops.size() - planned);
  }

  static bool Far(b2Vec2 a, b2Vec2 b, float tolerance) {
    return std::fabs(a.x - b.x) > tolerance || std::fabs(a.y - b.y) > tolerance;
  }

  void Apply(Raw& raw, const Op& op) const {
    std::visit([&](const auto& o) { Do(raw, o); }, op);
  }
  template <typename T>
  static T*& At(std::vector<T*>& v, int slot) {
    if (v.size() <= static_cast<size_t>(slot)) v.resize(static_cast<size_t>(slot) + 1, nullptr);
    return v[static_cast<size_t>(slot)];
  }
  void Do(Raw& raw, const MakeBody& o) const { At(raw.bodies, o.slot) = raw.world->CreateBody(&bodyMakes_[static_cast<size_t>(o.slot)].def); }
  void Do(Raw& raw, const LoseBody& o) const {
    b2Body*& b = At(raw.bodies, o.slot);
    raw.world->DestroyBody(b);
    b = nullptr;
  }
  void Do(Raw& raw, const MakeFixture& o) const {
    const FixtureMake& make = fixtureMakes_[static_cast<size_t>(o.slot)];
    const b2FixtureDef fd = FixtureDefOf(*make.copy);
    At(raw.fixtures, o.slot) = At(raw.bodies, make.body)->CreateFixture(&fd);
  }
  void Do(Raw& raw, const LoseFixture& o) const {
    b2Fixture*& f = At(raw.fixtures, o.slot);
    f->GetBody()->DestroyFixture(f);
    f = nullptr;
  }
  void Do(Raw& raw, const SetFixture& o) const {
    b2Fixture* f = At(raw.fixtures, o.slot);
    f->SetFriction(o.settings.friction);
    f->SetRestitution(o.settings.restitution);
    f->SetDensity(o.settings.density);
    f->SetSensor(o.settings.sensor);
    b2Filter filter;
    filter.categoryBits = o.settings.category;
    filter.maskBits = o.settings.mask;
    filter.groupIndex = o.settings.group;
    if (std::memcmp(&filter, &f->GetFilterData(), sizeof filter) != 0) f->SetFilterData(filter);
  }
  void Do(Raw& raw, const SetBody& o) const {
    b2Body* b = At(raw.bodies, o.slot);
    const Settings& s = o.settings;
    if (b->GetType() != s.type) b->SetType(s.type);
    b->SetGravityScale(s.gravityScale);
    b->SetLinearDamping(s.linearDamping);
    b->SetAngularDamping(s.angularDamping);
    b->SetBullet(s.bullet);
    if (b->IsFixedRotation() != s.fixedRotation) b->SetFixedRotation(s.fixedRotation);
    b->SetSleepingAllowed(s.allowSleep);
    if (b->IsEnabled() != s.enabled) b->SetEnabled(s.enabled);
    if (s.type == b2_dynamicBody) {
      b2MassData mass;
      b->GetMassData(&mass);
      if (mass.mass != s.mass || mass.I != s.inertia || mass.center != s.center) {
        mass.mass = s.mass;
        mass.I = s.inertia;
        mass.center = s.center;
        b->SetMassData(&mass);
      }
    }
  }
  void Do(Raw& raw, const SetPose& o) const { At(raw.bodies, o.slot)->SetTransform(o.position, o.angle); }
  void Do(Raw& raw, const SetSpeeds& o) const {
    b2Body* b = At(raw.bodies, o.slot);
    b->SetLinearVelocity(o.velocity);
    b->SetAngularVelocity(o.spin);
  }
  void Do(Raw& raw, const SetAwake& o) const { At(raw.bodies, o.slot)->SetAwake(o.awake); }
  void Do(Raw& raw, const MakeJoint& o) const {
    const JointMake& make = jointMakes_[static_cast<size_t>(o.slot)];
    b2WheelJointDef def = make.def;
    def.bodyA = At(raw.bodies, make.bodyA);
    def.bodyB = At(raw.bodies, make.bodyB);
    At(raw.joints, o.slot) = static_cast<b2WheelJoint*>(raw.world->CreateJoint(&def));
  }
  void Do(Raw& raw, const LoseJoint& o) const {
    b2WheelJoint*& j = At(raw.joints, o.slot);
    raw.world->DestroyJoint(j);
    j = nullptr;
  }
  void Do(Raw& raw, const SetMotor& o) const {
    b2WheelJoint* w = At(raw.joints, o.slot);
    w->EnableMotor(o.on);
    w->SetMotorSpeed(o.speed);
    w->SetMaxMotorTorque(o.torque);
  }
  void Do(Raw& raw, const SetGravity& o) const { raw.world->SetGravity(o.gravity); }

  static constexpr float kPoseTolerance = 0.005f;   // metres, radians
  static constexpr float kSpeedTolerance = 0.001f;  // metres and radians a second

  std::unique_ptr<b2World> store_;  // never stepped: holds a copy of every fixture seen
  std::vector<BodyMake> bodyMakes_;
  std::vector<FixtureMake> fixtureMakes_;
  std::vector<FixtureSettings> fixtureSettings_;
  std::vector<JointMake> jointMakes_;
  std::unordered_map<const b2Body*, int> bodySlots_;
  std::unordered_map<const b2Fixture*, int> fixtureSlots_;
  std::unordered_map<const b2Joint*, int> jointSlots_;
  b2Vec2 gravity_{0, 0};
  std::vector<Step> steps_;
  std::vector<std::vector<Op>> ops_;
  int madeOnTheWay_ = 0;
  int corrections_ = 0;
  bool prepared_ = false;
};

}  // namespace Bench
