// Breakable obstacles: contacts wear their HP down by the energy brought in; at zero
// they shatter into pooled fragments that fly apart, fall and are cleared away.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Explodable.h"
#include "engine/physics/FragmentPool.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "level/ObstacleProp.h"
#include "level/ObstaclePropPool.h"
#include "support/ParamNames.h"
#include "tests/level/props/PropTest.h"

namespace {

using TestSupport::PropTest;

int crashShakes = 0;
void CountShake(GameCore::IBaseEventData*) { ++crashShakes; }

class ObstacleTest : public PropTest {
 protected:
  void SetUp() override {
    PropTest::SetUp();
    crashShakes = 0;
    GameCore::Game::EventSystem()->Register(GameCode::EventKey::UI::ShowCrashEffect,
                                            GameCore::EventCallback::Function(&CountShake));
  }
  // A crate standing on the road `dx` ahead of the car.
  GameCode::ObstacleProp* CrateAhead(float dx, const std::string& path = "Prefabs/Props/Crate") {
    const float x = CarX() + dx;
    return PlaceWith<GameCode::ObstacleProp>(path, x, GroundAt(x) + 0.62f);
  }
  // Drives into `crate` from rest until it breaks; false if it never does.
  bool RamIt(GameCode::ObstacleProp* crate) {
    Engine::Ref<GameCode::ObstacleProp> ref = crate;
    Accelerator(true);
    const bool broke = RunUntil([&] { return ref && ref->IsDead(); }, 600);
    Accelerator(false);
    return broke;
  }
};

TEST_F(ObstacleTest, AHardHitShattersItIntoIndependentFragmentsThatAreClearedAway) {
  GameCode::ObstacleProp* crate = CrateAhead(8);
  ASSERT_NE(crate, nullptr);
  Frames(20);  // it settles on the road
  Engine::Ref<Engine::GameObject> crateObject = crate->gameObject();
  auto* kit = crate->GetComponent<Engine::Explodable>();
  ASSERT_TRUE(RamIt(crate));

  // The crate itself is gone from view and from the physics; its pieces fly.
  const std::vector<Engine::Ref<Engine::GameObject>> pieces = kit->fragments();
  ASSERT_GE(pieces.size(), 4u);
  EXPECT_FALSE(crate->GetComponent<Engine::SpriteRenderer>()->enabled());
  EXPECT_FALSE(crate->GetComponent<Engine::Collider2D>()->enabled());
  std::set<const Engine::Rigidbody2D*> bodies;
  for (const auto& piece : pieces) {
    ASSERT_TRUE(piece);
    EXPECT_TRUE(piece->activeInHierarchy());
    EXPECT_NE(piece->transform()->parent(), crateObject->transform()) << "a fragment still hangs on the crate";
    auto* body = piece->GetComponent<Engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType(), Engine::RigidbodyType2D::Dynamic);
    bodies.insert(body);
    EXPECT_NE(piece->GetComponent<Engine::SpriteRenderer>()->sprite.get(), nullptr) << "a fragment without art";
  }
  EXPECT_EQ(bodies.size(), pieces.size());

  // They scatter and come down on the road (it climbs a little here), or on each other.
  PutCarAt(CarX() - 12, GroundAt(CarX() - 12) + 0.9f);
  Frames(120);
  for (const auto& piece : pieces) {
    const Engine::Vector2 at = piece->GetComponent<Engine::Rigidbody2D>()->position();
    EXPECT_LT(at.y - GroundAt(at.x), 1.3f) << "a fragment floats at x " << at.x;
  }
  Frames(60 * kit->clearTime);
  EXPECT_FALSE(crateObject) << "the broken crate was never destroyed";
  auto* pool = Engine::FragmentPool::For(Engine::SceneManager::GetActiveScene());
  for (const auto& piece : pieces) {
    ASSERT_TRUE(piece) << "a pooled fragment was destroyed";
    EXPECT_FALSE(piece->activeSelf());
  }
  EXPECT_EQ(pool->IdleCount(), pieces.size());

  // The next crate's pieces are the same objects again.
  const size_t made = pool->MadeCount();
  GameCode::ObstacleProp* second = CrateAhead(8);
  Frames(20);
  ASSERT_TRUE(RamIt(second));
  EXPECT_EQ(pool->MadeCount(), made);
}

TEST_F(ObstacleTest, TheFirstBreakOnADeviceShakesTheHudOnce) {
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("ShowCrashEffect", 0), 0);
  GameCode::ObstacleProp* first = CrateAhead(8);
  Frames(20);
  ASSERT_TRUE(RamIt(first));
  EXPECT_EQ(crashShakes, 1);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("ShowCrashEffect", 0), 1);

  Frames(30);
  GameCode::ObstacleProp* second = CrateAhead(6);
  Frames(20);
  ASSERT_TRUE(RamIt(second));
  EXPECT_EQ(crashShakes, 1) << "a later break shook the HUD again";
}

TEST_F(ObstacleTest, TheBossShattersItWhateverItsHpWithoutShakeOrSound) {
  GameCode::ObstacleProp* crate = CrateAhead(10);
  ASSERT_NE(crate, nullptr);
  crate->_hp = 1e6f;
  Frames(20);
  // A slow heavy body on the boss's layer rolls into it.
  Engine::GameObject* boss = Engine::GameObject::Create("Boss");
  boss->SetLayer(Engine::LayerMask::NameToLayer("Boss"));
  boss->transform()->SetPosition({crate->transform()->position().x - 2, crate->transform()->position().y + 0.2f, 0});
  auto* body = boss->AddComponent<Engine::Rigidbody2D>();
  boss->AddComponent<Engine::BoxCollider2D>()->SetSize({1, 1});
  body->SetGravityScale(0);
  body->SetVelocity({1.5f, 0});
  Engine::Ref<GameCode::ObstacleProp> ref = crate;
  ASSERT_TRUE(RunUntil([&] { return ref && ref->IsDead(); }, 180));
  EXPECT_GE(crate->GetComponent<Engine::Explodable>()->fragments().size(), 2u);
  EXPECT_EQ(crashShakes, 0);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("ShowCrashEffect", 0), 0);
}

// Hits of a known energy, straight into the contact handler.
struct HpCase {
  std::string name;
  float hp;
  float reduction;
  std::vector<float> energies;
  bool damaged, dead;
};

class ObstacleHpTest : public PropTest, public ::testing::WithParamInterface<HpCase> {};

TEST_P(ObstacleHpTest, ContactEnergyWearsItDown) {
  const HpCase& c = GetParam();
  // Up in the sky, held still, away from everything.
  GameCode::ObstacleProp* crate = PlaceWith<GameCode::ObstacleProp>("Prefabs/Props/Crate", CarX() + 40, 40);
  crate->_hp = c.hp;
  crate->DamageReductionRate = c.reduction;
  auto* own = crate->GetComponent<Engine::Rigidbody2D>();
  own->SetBodyType(Engine::RigidbodyType2D::Kinematic);
  Frames(1);
  Engine::GameObject* hammer = Engine::GameObject::Create("Hammer");
  hammer->transform()->SetPosition({CarX() + 40, 80, 0});
  auto* body = hammer->AddComponent<Engine::Rigidbody2D>();
  body->SetGravityScale(0);
  body->SetMass(2);
  Frames(1);
  for (float energy : c.energies) {
    body->SetVelocity({std::sqrt(energy), 0});  // 0.5 x 2 x v^2
    Engine::Collision2D hit;
    hit.rigidbody = body;
    hit.otherRigidbody = own;
    crate->OnCollisionEnter2D(hit);
  }
  EXPECT_EQ(crate->ShowsDamage(), c.damaged);
  EXPECT_EQ(crate->IsDead(), c.dead);
  if (c.damaged && !c.dead) {
    EXPECT_EQ(crate->GetComponent<Engine::SpriteRenderer>()->sprite.get(), crate->_replaceSprite.get());
  }
}

INSTANTIATE_TEST_SUITE_P(Hits, ObstacleHpTest,
                         ::testing::Values(HpCase{"OneHitOf30On50ShowsDamage", 50, 1, {30}, true, false},
                                           HpCase{"TwoHitsOf30On50Break", 50, 1, {30, 30}, true, true},
                                           HpCase{"ALightHitLeavesItWhole", 50, 1, {20}, false, false},
                                           HpCase{"HalvedEnergyNeedsFourHits", 50, 0.5f, {30, 30, 30}, true, false}),
                         TestSupport::ByName());

}  // namespace

namespace {

TEST_F(ObstacleTest, AnObstacleTakenAwayEarlyTakesItsFlyingPiecesWithIt) {
  GameCode::ObstacleProp* crate = CrateAhead(8);
  Frames(20);
  auto* kit = crate->GetComponent<Engine::Explodable>();
  ASSERT_TRUE(RamIt(crate));
  const std::vector<Engine::Ref<Engine::GameObject>> pieces = kit->fragments();
  ASSERT_FALSE(pieces.empty());
  crate->gameObject()->SetActive(false);  // as a pool takes its object back
  for (const auto& piece : pieces) {
    ASSERT_TRUE(piece);
    EXPECT_FALSE(piece->activeSelf());
  }
  EXPECT_EQ(Engine::FragmentPool::For(Engine::SceneManager::GetActiveScene())->IdleCount(), pieces.size());
}

TEST_F(PropTest, AnObstaclePoolLendsCopiesAndTakesThemBackOnTime) {
  Engine::GameObject* holder = Engine::GameObject::Create("CratePool");
  auto* pool = holder->AddComponent<GameCode::ObstaclePropPool>();
  pool->_obstacle = "Prefabs/Props/Crate";
  Frames(15);  // it makes its ten copies, one a frame
  EXPECT_EQ(pool->IdleCount(), 10u);
  Engine::GameObject* lent = pool->RquestObj(0.5f);
  ASSERT_NE(lent, nullptr);
  ASSERT_NE(lent->GetComponent<GameCode::ObstacleProp>(), nullptr);
  EXPECT_TRUE(lent->activeSelf());
  EXPECT_EQ(pool->IdleCount(), 9u);
  Frames(40);
  EXPECT_FALSE(lent->activeSelf());
  EXPECT_EQ(pool->IdleCount(), 10u);
  EXPECT_EQ(pool->RquestObj(), lent) << "the returned copy is lent again";
}

}  // namespace

namespace {

// A spike and the car's own contact can both break it in one step; so can two of the
// car's parts. It breaks once: one set of pieces, one clean-up.
TEST_F(ObstacleTest, ItBreaksOnceHoweverManyBlowsLandTogether) {
  GameCode::ObstacleProp* crate = CrateAhead(8);
  Frames(20);
  auto* kit = crate->GetComponent<Engine::Explodable>();
  Engine::Ref<Engine::GameObject> object = crate->gameObject();
  crate->Death(nullptr);
  const std::vector<Engine::Ref<Engine::GameObject>> pieces = kit->fragments();
  ASSERT_FALSE(pieces.empty());
  crate->Death(nullptr);
  Engine::Collision2D blow;
  blow.rigidbody = Car()->RB();
  crate->OnCollisionEnter2D(blow);
  EXPECT_EQ(kit->fragments(), pieces) << "a second break cut new pieces";
  EXPECT_EQ(crashShakes, 1);
  auto* pool = Engine::FragmentPool::For(Engine::SceneManager::GetActiveScene());
  Frames(60 * kit->clearTime + 5);
  EXPECT_FALSE(object);
  EXPECT_EQ(pool->IdleCount(), pieces.size()) << "the pieces went back more or less than once";
}

}  // namespace

namespace {

// Ten obstacles broken in one frame, twice over: the second round reuses the first
// round's pieces, so nothing piles up.
TEST_F(ObstacleTest, ManyBreaksAtOnceReuseTheSamePiecesRoundAfterRound) {
  auto round = [&] {
    std::vector<GameCode::ObstacleProp*> crates;
    for (int i = 0; i < 10; ++i) crates.push_back(CrateAhead(20 + 1.3f * i));
    Frames(10);
    for (auto* crate : crates) crate->Death(nullptr);
    Frames(60 * 4);
  };
  round();
  auto* pool = Engine::FragmentPool::For(Engine::SceneManager::GetActiveScene());
  const size_t made = pool->MadeCount();
  const size_t objects = Engine::Runtime::Get().liveObjectCount();
  EXPECT_GE(made, 40u);
  EXPECT_EQ(pool->IdleCount(), made) << "pieces still out after the clear time";
  round();
  EXPECT_EQ(pool->MadeCount(), made) << "the second round cut new pieces instead of reusing them";
  EXPECT_EQ(Engine::Runtime::Get().liveObjectCount(), objects);
}

}  // namespace

namespace {

// Cut ahead of time, the pieces wait hidden; the break only sets them loose. Without
// runtime cutting and nothing prepared, nothing shatters and the obstacle stays solid.
TEST_F(ObstacleTest, PreparedPiecesWaitHiddenAndUnpreparedOnesNeverAppear) {
  GameCode::ObstacleProp* ready = CrateAhead(20);
  auto* kit = ready->GetComponent<Engine::Explodable>();
  kit->prepareOnStart = true;
  GameCode::ObstacleProp* bare = CrateAhead(24);
  auto* bareKit = bare->GetComponent<Engine::Explodable>();
  bareKit->allowRuntimeFragmentation = false;
  Frames(5);
  ASSERT_FALSE(kit->fragments().empty());
  for (const auto& piece : kit->fragments()) EXPECT_FALSE(piece->activeSelf());
  const auto pieces = kit->fragments();
  ready->Death(nullptr);
  EXPECT_EQ(kit->fragments(), pieces);
  for (const auto& piece : pieces) EXPECT_TRUE(piece->activeSelf());

  bare->Death(nullptr);
  EXPECT_TRUE(bareKit->fragments().empty());
  EXPECT_TRUE(bare->GetComponent<Engine::Collider2D>()->enabled());
  EXPECT_TRUE(bare->GetComponent<Engine::SpriteRenderer>()->enabled());
}

}  // namespace
