// Figures of the driving car on the test track.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include <box2d/box2d.h>
#include <unistd.h>

#include "app/GameApp.h"
#include "app/TrackRun.h"
#include "bench/Bench.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "game/GameTestAccess.h"

namespace {

using Clock = std::chrono::steady_clock;

// The test track with the bot at the wheel, in a scratch data folder, drawn into the
// null renderer as tumbleroad-run draws it.
class BotRun {
 public:
  explicit BotRun(bool draw = true) : data_(std::filesystem::temp_directory_path() / ("tumbleroad-bench-" + std::to_string(::getpid()) + "-track")) {
    std::filesystem::remove_all(data_);
    GameLaunch launch;
    launch.executable = "bench";
    launch.dataDir = data_.string();
    launch.scene = "TestTrack";
    std::string error;
    ok_ = GameApp::Start(launch, &error);
    TrackRun::Options options;
    options.bot = true;
    options.car = 0;
    ok_ = ok_ && run_.Begin(options, &error);
    if (draw) Engine::Runtime::Get().SetRenderer(&renderer_);
  }
  ~BotRun() {
    Engine::Runtime::Get().SetRenderer(nullptr);
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
    std::filesystem::remove_all(data_);
  }
  bool ok() const { return ok_; }
  void Frame() {
    ++frame_;
    run_.BeforeFrame(frame_);
    renderer_.Clear(Engine::Color(0, 0, 0, 1));
    Engine::Tick(1.0f / 60.0f);
    run_.AfterFrame(frame_);
  }

 private:
  std::filesystem::path data_;
  Engine::NullRenderer renderer_;
  TrackRun run_;
  bool ok_ = false;
  int frame_ = 0;
};

// A plain Box2D world with copies of every body, fixture and wheel joint of `source`.
std::unique_ptr<b2World> CopyWorld(b2World& source) {
  auto copy = std::make_unique<b2World>(source.GetGravity());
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
    copy->CreateJoint(&def);
  }
  return copy;
}

constexpr int kWarmFrames = 240;
constexpr int kMeasuredFrames = 600;

// One game frame of the test track with the car driving, over one raw Box2D step of the
// same bodies, joints and shapes. `draw`: the frame draws into the null renderer, as in
// tumbleroad-run.
double GameFrameOverRawBox2D(bool draw) {
  BotRun run(draw);
  if (!run.ok()) return -1;
  for (int i = 0; i < kWarmFrames; ++i) run.Frame();
  Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Find();
  if (!physics) return -1;
  std::unique_ptr<b2World> raw = CopyWorld(*physics->world());

  auto start = Clock::now();
  for (int i = 0; i < kMeasuredFrames; ++i) run.Frame();
  const double game = std::chrono::duration<double>(Clock::now() - start).count();

  const float dt = Engine::Time::fixedDeltaTime();
  start = Clock::now();
  for (int i = 0; i < kMeasuredFrames; ++i)
    raw->Step(dt, Engine::PhysicsWorld::kVelocityIterations, Engine::PhysicsWorld::kPositionIterations);
  const double box2d = std::chrono::duration<double>(Clock::now() - start).count();
  return box2d > 0 ? game / box2d : -1;
}

// Simulated seconds per wall-clock second of a headless bot run over the whole track.
double HeadlessRealtimeFactor() {
  const int kFrames = std::getenv("TUMBLE_BENCH_FRAMES") ? std::atoi(std::getenv("TUMBLE_BENCH_FRAMES")) : 1800;
  BotRun run;
  if (!run.ok()) return -1;
  auto start = Clock::now();
  for (int i = 0; i < kFrames; ++i) run.Frame();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  return wall > 0 ? (kFrames / 60.0) / wall : -1;
}

Bench::Register gameFrame(20, "game_frame_vs_raw_box2d", [] { return GameFrameOverRawBox2D(true); });
// The same without drawing: what the simulation alone costs over Box2D.
Bench::Register gameFrameUndrawn(22, "game_frame_vs_raw_box2d_undrawn", [] { return GameFrameOverRawBox2D(false); });
Bench::Register realtime(21, "headless_realtime_factor", HeadlessRealtimeFactor);

}  // namespace
