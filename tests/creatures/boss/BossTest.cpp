// The boss of Level_10 as a player meets it: it waits, then chases the car and hurts it
// within its reach, more with each hit that follows closely on the last, and drops rocks
// at the points and stretches of its table row.
#include <cmath>
#include <string>
#include <vector>

#include "creatures/MascotController.h"
#include "creatures/MonsterControll.h"
#include "creatures/SkillLuoshi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "support/ParamNames.h"
#include "tests/level/LevelTest.h"

namespace {

using GameCode::MonsterControll;
using GameCode::SkillLuoshi;

constexpr int kBossLevel = 9;  // Level_10

class BossTest : public TestSupport::LevelTest {
 protected:
  void StartBossLevel() {
    ASSERT_NO_FATAL_FAILURE(PlayLevel(kBossLevel));
    _monster = Find<MonsterControll>();
    ASSERT_TRUE(_monster) << "Level_10 holds no monster";
    // The boss's own damage only: a mascot killed meanwhile (by flying fragments of a
    // crate the boss smashed, say) would boost the car out of harm's way.
    for (const auto& mascot : Level()->LevelAllMascotController())
      if (mascot) Engine::Destroy(mascot->gameObject());
    Frames(1);
  }
  template <class T>
  static std::vector<T*> All() {
    std::vector<T*> found;
    for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i)
      for (Engine::GameObject* root : Engine::SceneManager::GetSceneAt(i)->GetRootGameObjects())
        for (T* t : root->GetComponentsInChildren<T>()) found.push_back(t);
    return found;
  }
  template <class T>
  static T* Find() {
    std::vector<T*> all = All<T>();
    return all.empty() ? nullptr : all.front();
  }
  MonsterControll& Monster() { return *_monster; }
  static void Place(Engine::Rigidbody2D* rb, Engine::Vector2 at) {
    rb->SetPosition(at);
    rb->transform()->SetPosition({at.x, at.y, 0});
    rb->SetVelocity({0, 0});
  }
  static Engine::Collider2D& CarCollider() { return *Car()->gameObject()->GetComponentInChildren<Engine::Collider2D>(); }
  // Runs until the chase has begun, with the reach out of the way so that only the
  // test's own calls hurt the car.
  void ChaseWithoutReach() {
    ASSERT_TRUE(RunUntil([&] { return Monster().IsChasing(); }, 5 * 60));
    Monster().SkillRange()->gameObject()->SetActive(false);
  }

 private:
  Engine::Ref<MonsterControll> _monster;
};

TEST_F(BossTest, TheBossWaitsThenChasesAStillCarAndItsReachHurtsIt) {
  ASSERT_NO_FATAL_FAILURE(StartBossLevel());
  ASSERT_TRUE(Monster().HasConfig());
  const GameCode::BossLevelCfgItem& row = Monster().CfgData;
  EXPECT_EQ(row.bossLvName, "Level_10");
  EXPECT_EQ(Monster().RB()->mass(), static_cast<float>(row.bossMass));
  EXPECT_EQ(Monster().SkillRange()->localScale().x, static_cast<float>(row.bossSkillRange));
  EXPECT_FALSE(Monster().IsChasing());
  EXPECT_FALSE(Monster().SkillRange()->gameObject()->activeSelf()) << "the reach shows once the chase begins";

  const int waited = FramesUntil([&] { return Monster().IsChasing(); }, 5 * 60);
  ASSERT_GE(waited, 0);
  EXPECT_LE(waited, static_cast<int>(Monster().BossPursuitCD * 60) + 2);
  EXPECT_TRUE(Monster().SkillRange()->gameObject()->activeSelf());

  // The car stands still; the boss comes for it. Apart from the drain each second, the
  // car loses only what the reach deals: one hit of SingleDamage at a time.
  std::vector<float> losses;
  float hp = Harm().CurHp();
  for (int frame = 0; frame < 20 * 60 && losses.size() < 2; ++frame) {
    Frames(1);
    const float loss = hp - Harm().CurHp();
    hp = Harm().CurHp();
    if (loss > 5) losses.push_back(loss);
  }
  ASSERT_EQ(losses.size(), 2u) << "the boss never reached the car";
  for (float loss : losses) EXPECT_NEAR(loss, static_cast<float>(row.SingleDamage), 0.01f);
  EXPECT_LT(std::fabs(Monster().transform()->position().x - CarX()), 4.0f) << "the boss is not at the car";
}

TEST_F(BossTest, HitsInQuickSuccessionGrowAndAPauseResetsThem) {
  ASSERT_NO_FATAL_FAILURE(StartBossLevel());
  ASSERT_NO_FATAL_FAILURE(ChaseWithoutReach());
  Monster().CfgData.SingleDamage = 10;
  Monster().CfgData.IntervalDamage = 1;
  std::vector<float> dealt;
  for (float wait : {1.5f, 1.5f, 1.5f, 3.0f}) {
    Frames(static_cast<int>(wait * 60));
    const float before = Harm().CurHp();
    Monster().TriggerStay2D(CarCollider());
    dealt.push_back(before - Harm().CurHp());
  }
  ASSERT_EQ(dealt.size(), 4u);
  EXPECT_NEAR(dealt[0], 10, 1e-3f);
  EXPECT_NEAR(dealt[1], 12, 1e-3f);
  EXPECT_NEAR(dealt[2], 14, 1e-3f);
  EXPECT_NEAR(dealt[3], 10, 1e-3f) << "three seconds apart the chain starts again";

  // Within the interval nothing more lands.
  const float before = Harm().CurHp();
  Monster().TriggerStay2D(CarCollider());
  EXPECT_EQ(Harm().CurHp(), before);
}

TEST_F(BossTest, OutsideTheBattleTheBossStandsStill) {
  ASSERT_NO_FATAL_FAILURE(StartBossLevel());
  ASSERT_TRUE(RunUntil([&] { return Monster().IsChasing(); }, 5 * 60));
  State().GameState = GameCode::E_GameState::GameState_Ready;
  const float rocks = Monster()._skill_LuoshiTimer, reach = Monster()._skill_QuanTimer;
  Frames(120);
  EXPECT_EQ(Monster()._skill_LuoshiTimer, rocks);
  EXPECT_EQ(Monster()._skill_QuanTimer, reach);
  // Landed, it hops no more.
  EXPECT_NEAR(Monster().RB()->velocity().x, 0, 0.05f);
  EXPECT_NEAR(Monster().RB()->velocity().y, 0, 0.05f);
}

struct SpeedCase {
  std::string name;
  float ahead;         // how far the boss stands right of the car
  float speedFactor;   // of bossSpeed afterwards; 0: brought back into view first
};

class BossSpeedTest : public BossTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(BossSpeedTest, TheChaseSpeedFollowsTheSquaredDistance) {
  ASSERT_NO_FATAL_FAILURE(StartBossLevel());
  // The numbers the speed steps are made of, as the code defaults them.
  Monster().OutDis = 20;
  Monster().AddDis = 10;
  Monster().AddSpedd = 0.5f;
  const Engine::Vector3 car = Car()->transform()->position();
  Place(Monster().RB(), {car.x + GetParam().ahead, car.y});
  Monster().SpeedRule();
  const float bossSpeed = Monster().CfgData.bossSpeed;
  if (GetParam().speedFactor > 0) {
    EXPECT_NEAR(Monster().CurSpeed, GetParam().speedFactor * bossSpeed, 1e-3f);
    EXPECT_NEAR(Monster().transform()->position().x, car.x + GetParam().ahead, 1e-3f);
    return;
  }
  // Fallen far out: back at the left of the view, high up, and fast.
  Engine::Camera* camera = Engine::Camera::main();
  const Engine::Vector3 at = Monster().transform()->position();
  EXPECT_LT(at.x, camera->transform()->position().x - camera->orthographicSize * camera->aspect());
  EXPECT_GT(at.y, camera->transform()->position().y);
  EXPECT_EQ(at.z, 0);
  const Engine::Vector3 d = at - car;
  const int n = static_cast<int>((d.x * d.x + d.y * d.y - 20) / 10);
  EXPECT_NEAR(Monster().CurSpeed, bossSpeed * (1 + 0.5f * static_cast<float>(n)), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BossSpeedTest,
                         ::testing::Values(SpeedCase{"5 ahead keeps the base speed", 5, 1},
                                           SpeedCase{"6.4 ahead doubles it", 6.4f, 2},
                                           SpeedCase{"7.5 ahead two and a half times", 7.5f, 2.5f},
                                           SpeedCase{"9 ahead jumps back into view", 9, 0}),
                         TestSupport::NamedBy([](const SpeedCase& c) { return c.name; }));

TEST_F(BossTest, EachAttackDropsARockAtEveryPointOnceAndARockHurtsTheCarOnce) {
  ASSERT_NO_FATAL_FAILURE(StartBossLevel());
  ASSERT_NO_FATAL_FAILURE(ChaseWithoutReach());
  ASSERT_FALSE(Monster().CfgData.Attack.empty());
  const GameCode::AttackItem item = Monster().CfgData.Attack[0];
  ASSERT_GE(Monster().SkillLuoshiPoints.size(), 2u);
  EXPECT_TRUE(All<SkillLuoshi>().empty());

  // Too early: nothing falls even inside the stretch.
  Monster()._skill_LuoshiTimer = static_cast<float>(item.triggertime) - 1;
  const float inside = Monster()._startPos + 0.5f * static_cast<float>(item.startPoint + item.endPoint);
  Place(Monster().RB(), {inside, Monster().transform()->position().y});
  Monster().RockCheck();
  EXPECT_TRUE(All<SkillLuoshi>().empty());

  Monster()._skill_LuoshiTimer = static_cast<float>(item.triggertime);
  Monster().RockCheck();
  std::vector<SkillLuoshi*> rocks = All<SkillLuoshi>();
  ASSERT_EQ(rocks.size(), Monster().SkillLuoshiPoints.size()) << "every point drops a rock";
  for (SkillLuoshi* rock : rocks) {
    EXPECT_EQ(rock->Controll(), &Monster());
    EXPECT_EQ(rock->GetComponent<Engine::Rigidbody2D>()->mass(), static_cast<float>(item.mass));
  }
  Monster().RockCheck();
  EXPECT_EQ(All<SkillLuoshi>().size(), rocks.size()) << "an attack fires once";

  // One rock straight onto the car; the rest well away.
  Engine::Ref<SkillLuoshi> hitter = rocks[0];
  const Engine::Vector3 car = Car()->transform()->position();
  Place(hitter->GetComponent<Engine::Rigidbody2D>(), {car.x, car.y + 2.5f});
  Engine::Ref<SkillLuoshi> roller = rocks[1];
  for (size_t i = 1; i < rocks.size(); ++i) {
    auto* body = rocks[i]->GetComponent<Engine::Rigidbody2D>();
    Place(body, {car.x + 40 + 5 * static_cast<float>(i), car.y + 30});
    body->SetSimulated(false);
  }
  auto lossesOver = [&](int frames) {
    std::vector<float> losses;
    float hp = Harm().CurHp();
    for (int frame = 0; frame < frames; ++frame) {
      Frames(1);
      if (const float loss = hp - Harm().CurHp(); loss > 5) losses.push_back(loss);
      hp = Harm().CurHp();
    }
    return losses;
  };
  std::vector<float> losses = lossesOver(3 * 60);
  ASSERT_EQ(losses.size(), 1u) << "the rock should hurt the car exactly once";
  EXPECT_NEAR(losses[0], static_cast<float>(item.harmVal), 0.01f);
  EXPECT_FALSE(hitter) << "a rock crumbles shortly after it lands";

  // A rock that lands on the road first and rolls into the car still hurts it, once.
  ASSERT_TRUE(roller);
  auto* body = roller->GetComponent<Engine::Rigidbody2D>();
  body->SetSimulated(true);
  Place(body, {CarX() + 2.2f, Car()->transform()->position().y - 0.2f});
  body->SetVelocity({-5, 0});
  losses = lossesOver(60);
  ASSERT_EQ(losses.size(), 1u) << "the rolling rock should hurt the car exactly once";
  EXPECT_NEAR(losses[0], static_cast<float>(item.harmVal), 0.01f);
}

using MonsterAloneTest = TestSupport::EngineTest;

TEST_F(MonsterAloneTest, AMonsterWithoutATableRowSaysSoOnceAndStaysStill) {
  TestSupport::LogCapture log;
  Engine::GameObject* object = Engine::GameObject::Create("Monster");
  auto* rb = object->AddComponent<Engine::Rigidbody2D>();
  rb->SetGravityScale(0);
  auto* monster = object->AddComponent<MonsterControll>();
  Frames(5 * 60);
  EXPECT_FALSE(monster->HasConfig());
  EXPECT_FALSE(monster->IsChasing());
  EXPECT_FALSE(monster->enabled());
  EXPECT_EQ(rb->velocity().x, 0);
  int lines = 0;
  for (const std::string& line : log.lines)
    if (line.find("the boss table has no row") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  // Nothing it is asked to do can reach for the row it lacks.
  monster->SpeedRule();
  monster->RockCheck();
  Engine::GameObject* other = Engine::GameObject::Create("Car");
  monster->TriggerStay2D(*other->AddComponent<Engine::BoxCollider2D>());
}

}  // namespace
