// A prop whose pair or art is missing is left out, with its path in the log; the
// level plays on.
#include "engine/physics/BoxCollider2D.h"
#include "level/AwardProp.h"
#include "level/ObstacleProp.h"
#include "level/Portal.h"
#include "tests/level/props/PropTest.h"

namespace {

using TestSupport::PropTest;

TEST_F(PropTest, APropMissingItsPairOrArtIsLeftOutAndNamed) {
  TestSupport::LogCapture log;
  Engine::GameObject* holder = Engine::GameObject::Create("Props");
  auto make = [&](const char* name) {
    Engine::GameObject* go = Engine::GameObject::Create(name);
    go->transform()->SetParent(holder->transform(), false);
    go->transform()->SetPosition({CarX() + 5, 1, 0});
    go->AddComponent<Engine::BoxCollider2D>()->SetIsTrigger(true);
    return go;
  };
  Engine::GameObject* portal = make("Portal_Lonely");
  portal->AddComponent<GameCode::Portal>();
  Engine::GameObject* coin = make("Coin_NoArt");
  coin->AddComponent<GameCode::AwardProp>();
  Engine::GameObject* crate = make("Crate_NoArt");
  crate->AddComponent<GameCode::ObstacleProp>();
  Frames(2);

  for (Engine::GameObject* go : {portal, coin, crate}) EXPECT_FALSE(go->activeSelf()) << go->name();
  EXPECT_TRUE(log.Contains("Props/Portal_Lonely")) << "the log does not name the portal";
  EXPECT_TRUE(log.Contains("Props/Coin_NoArt"));
  EXPECT_TRUE(log.Contains("Props/Crate_NoArt"));

  // The run goes on: the car still drives over the spot.
  Accelerator(true);
  const float x = CarX() + 8;
  EXPECT_TRUE(RunUntil([&] { return CarX() > x; }, 600));
  EXPECT_EQ(Level()->LevelGatherGoldCount(), 0);
}

}  // namespace
