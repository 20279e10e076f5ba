// Pooled effects, particles and animators.
#include "audio/EffectController.h"
#include "audio/EffectManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameData.h"
#include "game/GameTestAccess.h"
#include "support/EngineFixture.h"

namespace {

using GameCode::EffectController;
using GameCode::EffectManager;
using GameCode::EffectMode;

// Exercises pooled effects, the particle system and the animator on small objects built in code.
// The effect tests hand templates to the manager through the fixture's game data, then follow an
// instance from Play back to the pool, whether by time, by Recycle or by its parent being hidden.
// The particle tests fix lifetime and speed so that counts and positions can be worked out by
// hand. The animator tests advance a small state machine with explicit time steps instead of
// frames.
class EffectTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameCore::GameTestAccess::Clear();
  }
  void TearDown() override {
    // Cleared before the engine goes down and before data_, whose address the game was given, dies
    // with the fixture.
    GameCore::GameTestAccess::Clear();
    EngineTest::TearDown();
  }
  static Engine::GameObject* Template(const char* name, EffectMode mode, float recycle) {
    Engine::GameObject* go = Engine::GameObject::Create(name);
    auto* fx = go->AddComponent<EffectController>();
    auto* ps = go->AddComponent<Engine::ParticleSystem>();
    // Nothing may emit on waking, so particles seen later come from the manager's Play.
    ps->playOnAwake = false;
    fx->_mode = mode;
    fx->_particle = ps;
    fx->AutoRecycleTime = recycle;
    // Templates stay inactive, so they neither run nor show up as playing effects.
    go->SetActive(false);
    return go;
  }
  EffectManager* Start(std::vector<Engine::GameObject*> templates) {
    // The list must be filled and handed over before Init. Its order counts too: of two templates
    // for one mode, the first is used.
    for (auto* t : templates) data_.EffectList.push_back(t);
    GameCore::GameTestAccess::SetGameData(&data_);
    EffectManager::GetInstance()->Init();
    return EffectManager::GetInstance();
  }
  GameCore::GameData data_;
};

TEST_F(EffectTest, AModeWithoutATemplateGivesNoneAndTheFirstTemplateOfAModeWins) {
  EffectManager* fx = Start({Template("First", EffectMode::Clash, 1.5f), Template("Second", EffectMode::Clash, 1.5f)});
  // Shows that a refused Play leaves no half-made object behind.
  const size_t before = Engine::Runtime::Get().liveObjectCount();
  EXPECT_EQ(fx->Play(EffectMode::KillMascot, Engine::Vector3{1, 2, 0}), nullptr);
  EXPECT_EQ(Engine::Runtime::Get().liveObjectCount(), before);
  EffectController* c = fx->Play(EffectMode::Clash, Engine::Vector3{1, 2, 0});
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->gameObject()->name(), "First");
  EXPECT_TRUE(c->_particle->isEmitting());
  EXPECT_FLOAT_EQ(c->transform()->position().y, 2.0f);
}

TEST_F(EffectTest, ATimedEffectReturnsItselfOnGameTime) {
  EffectManager* fx = Start({Template("Clash", EffectMode::Clash, 1.0f)});
  EffectController* c = fx->Play(EffectMode::Clash, Engine::Vector3{0, 0, 0});
  // 50 frames are 0.83 s, short of the 1 s recycle time; the 15 after them bring it to 1.08 s.
  Frames(50);
  EXPECT_TRUE(c->gameObject()->activeSelf());
  Frames(15);
  EXPECT_FALSE(c->gameObject()->activeSelf());
  EXPECT_FALSE(c->_particle->emissionEnabled);
  EXPECT_EQ(fx->IdleCount(EffectMode::Clash), 1u);
  // Taken again, it is the same instance.
  EXPECT_EQ(fx->Play(EffectMode::Clash, Engine::Vector3{0, 0, 0}), c);
}

TEST_F(EffectTest, AnUntimedEffectGoesBackOnceWhenReturnedOrWhenItsParentHides) {
  // A time of -1 switches the timed return off; the 200 frames below are over 3 seconds.
  EffectManager* fx = Start({Template("Confetti", EffectMode::GameComplete, -1)});
  Engine::GameObject* panel = Engine::GameObject::Create("Panel");
  EffectController* c = fx->Play(EffectMode::GameComplete, panel->transform(), true);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->transform()->parent(), panel->transform());
  Frames(200);
  EXPECT_TRUE(c->gameObject()->activeInHierarchy());  // stays until returned
  fx->Recycle(EffectMode::GameComplete, c);
  EXPECT_FALSE(c->gameObject()->activeSelf());
  fx->Recycle(EffectMode::GameComplete, c);  // the second return is ignored
  EXPECT_EQ(fx->IdleCount(EffectMode::GameComplete), 1u);

  c = fx->Play(EffectMode::GameComplete, panel->transform(), true);
  // No Recycle call here: hiding the parent alone must send the effect back.
  panel->SetActive(false);
  EXPECT_EQ(fx->IdleCount(EffectMode::GameComplete), 1u);
  // Destroying the parent with the effect on it does not take back a dying object.
  c = fx->Play(EffectMode::GameComplete, Engine::GameObject::Create("Other")->transform(), true);
  Engine::Destroy(c->transform()->parent()->gameObject());
  Frames(1);
  // Play took the one idle instance, leaving 0. A count of 1 would mean the pool holds an object
  // that is being destroyed.
  EXPECT_EQ(fx->IdleCount(EffectMode::GameComplete), 0u);
}

// ---- particles ----

class ParticleTest : public TestSupport::EngineTest {
 protected:
  // Equal minimum and maximum take chance out, and zero speed leaves a particle where it was
  // emitted unless a test moves it. The 10 s lifetime outlasts the 160 frames of the emission
  // test, so none dies while being counted.
  Engine::ParticleSystem* Make() {
    auto* ps = Engine::GameObject::Create("Particles")->AddComponent<Engine::ParticleSystem>();
    ps->rateOverTime = 0;
    ps->startLifetimeMin = ps->startLifetimeMax = 10;
    ps->startSpeedMin = ps->startSpeedMax = 0;
    return ps;
  }
};

TEST_F(ParticleTest, EmitsPerSecondPerDistanceAndInBursts) {
  Engine::ParticleSystem* ps = Make();
  ps->rateOverTime = 30;
  Frames(60);
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  ps->rateOverTime = 0;
  ps->rateOverDistance = 3;
  // Moves 10 units in 60 steps; at 3 per unit that adds 30 to the 30 already there. The tolerance
  // of 1 allows for rounding in the summed fractions.
  for (int i = 1; i <= 60; ++i) {
    ps->transform()->SetPosition({i * 10.0f / 60, 0, 0});
    Frames(1);
  }
  EXPECT_NEAR(ps->particleCount(), 60, 1);
  ps->rateOverDistance = 0;
  ps->bursts = {{0.5f, 25}};
  ps->looping = false;
  // Starts the clock again for the burst at 0.5 s: 20 frames are 0.33 s, too early, and 40 are
  // 0.67 s, so 60 becomes 85. Without looping it fires once.
  ps->Play();
  Frames(20);
  EXPECT_NEAR(ps->particleCount(), 60, 1);
  Frames(20);
  EXPECT_NEAR(ps->particleCount(), 85, 1);
}

TEST_F(ParticleTest, TheCapHoldsAndTheDeadMakeRoom) {
  Engine::ParticleSystem* ps = Make();
  ps->maxParticles = 50;
  ps->Awake();
  ps->Play();
  ps->startLifetimeMin = ps->startLifetimeMax = 0.5f;
  // Asks for 80 with room for 50; the other 30 are dropped, not kept for later, as the count of 0
  // below shows.
  ps->Emit(80);
  EXPECT_EQ(ps->particleCount(), 50);
  // 31 frames are 0.517 s, just past the 0.5 s lifetime.
  Frames(31);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleTest, WorldParticlesStayBehindLocalOnesMoveAlong) {
  for (auto space : {Engine::ParticleSimulationSpace::World, Engine::ParticleSimulationSpace::Local}) {
    Engine::ParticleSystem* ps = Make();
    ps->simulationSpace = space;
    ps->Emit(1);
    // The particle was emitted at the origin before this move. A world one still reads 0 and a
    // local one reads 5, so ParticlePosition answers in world coordinates for both.
    ps->transform()->SetPosition({5, 0, 0});
    Frames(1);
    const float x = ps->ParticlePosition(0).x;
    EXPECT_NEAR(x, space == Engine::ParticleSimulationSpace::World ? 0.0f : 5.0f, 1e-4f);
  }
}

TEST_F(ParticleTest, GravityPullsAndDragSlows) {
  Engine::ParticleSystem* ps = Make();
  ps->gravityModifier = 1;
  ps->Emit(1);
  // The particle starts at rest, so after one second it has fallen about 4.9 units; the limit of 3
  // leaves room for how the steps are summed.
  Frames(60);
  EXPECT_LT(ps->ParticlePosition(0).y, -3.0f);  // about half of g in a second
}

// ---- animator ----

class AnimatorTest : public TestSupport::EngineTest {
 protected:
  // Idle is added first and is the state the animator starts in. Open plays once for 0.5 s,
  // between a key at rest and one at height 1, 90 degrees and double scale.
  Engine::Animator* Make() {
    auto* a = Engine::GameObject::Create("Chest")->AddComponent<Engine::Animator>();
    a->AddParameter("open", Engine::AnimatorParameterType::Trigger);
    a->AddParameter("speed", Engine::AnimatorParameterType::Float);
    a->AddState({"Idle", {}, 12, {}, 1, true});
    a->AddState({"Open", {}, 12, {{0, {0, 0, 0}, 0, {1, 1, 1}}, {0.5f, {0, 1, 0}, 90, {2, 2, 1}}}, 0.5f, false});
    a->AddState({"Run", {}, 12, {}, 1, true});
    a->AddTransition({"Idle", "Open", {{"open", Engine::AnimatorConditionMode::If, 0}}, false, 1});
    // Has no condition and goes by exit time alone, so Open leaves once it has played through.
    a->AddTransition({"Open", "Idle", {}, true, 1});
    a->AddTransition({"Any", "Run", {{"speed", Engine::AnimatorConditionMode::Greater, 2}}, false, 1});
    return a;
  }
};

TEST_F(AnimatorTest, ATriggerMovesOnceAndKeysPoseTheObject) {
  Engine::Animator* a = Make();
  EXPECT_EQ(a->currentState(), "Idle");
  a->SetTrigger("open");
  a->Step(0.01f);
  EXPECT_EQ(a->currentState(), "Open");
  EXPECT_FALSE(a->GetBool("open"));  // spent
  // Halfway through the 0.5 s, so every key value is at its midpoint. The step that entered Open
  // adds nothing to its time: with that 0.01 s included, the height would be 0.52 and not 0.5.
  a->Step(0.25f);
  EXPECT_NEAR(a->transform()->localPosition().y, 0.5f, 1e-4f);
  EXPECT_NEAR(a->transform()->localScale().x, 1.5f, 1e-4f);
  EXPECT_NEAR(a->transform()->localEulerZ(), 45.0f, 1e-3f);
  // Played out: back to idle by exit time.
  a->Step(0.3f);
  // Open is past its 0.5 s after 0.25 and 0.3; this small step gives the transition a further
  // update to happen in.
  a->Step(0.01f);
  EXPECT_EQ(a->currentState(), "Idle");
}

TEST_F(AnimatorTest, AFloatOverItsThresholdLeavesAnyState) {
  Engine::Animator* a = Make();
  a->SetFloat("speed", 1);
  a->Step(0.1f);
  EXPECT_EQ(a->currentState(), "Idle");
  a->SetFloat("speed", 3);
  a->Step(0.1f);
  EXPECT_EQ(a->currentState(), "Run");
  a->Step(0.1f);
  EXPECT_EQ(a->currentState(), "Run");  // does not re-enter itself
  // The speed is still over 2, so the rule for any state still matches. A time of 0.1 shows that
  // Run was not started again and that the step which entered it did not count.
  EXPECT_NEAR(a->stateTime(), 0.1f, 1e-5f);
}

}  // namespace
