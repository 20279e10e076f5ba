// Coins on the road: driving through them pays their gold once each, counts it as the
// level's gold and takes them off the road.
#include <vector>

#include "engine/core/Ref.h"
#include "game/GameGoldManager.h"
#include "level/AwardProp.h"
#include "tests/level/props/PropTest.h"

namespace {

using TestSupport::PropTest;

TEST_F(PropTest, DrivingThroughCoinsPaysEachOnce) {
  const float start = CarX();
  std::vector<Engine::Ref<GameCode::AwardProp>> coins;
  for (float dx : {5.0f, 6.5f, 8.0f}) {
    GameCode::AwardProp* coin = PlaceWith<GameCode::AwardProp>("Prefabs/Props/Coin", start + dx, GroundAt(start + dx) + 0.8f);
    ASSERT_NE(coin, nullptr);
    coins.emplace_back(coin);
  }
  const int perCoin = coins[0]->_goldCount;
  ASSERT_GT(perCoin, 0);
  const int before = GameCore::Game::GoldManager()->Gold();

  Accelerator(true);
  ASSERT_TRUE(RunUntil([&] { return CarX() > start + 11; }, 900)) << "the car never passed the coins";
  Frames(2);

  // The body and both wheels pass through every coin: still one payment each.
  EXPECT_EQ(Level()->LevelGatherGoldCount(), 3 * perCoin);
  EXPECT_EQ(GameCore::Game::GoldManager()->Gold(), before + 3 * perCoin);
  for (auto& coin : coins) EXPECT_FALSE(coin) << "a collected coin stays on the road";
}

TEST_F(PropTest, ACoinOutOfTheCarsWayStays) {
  const float x = CarX() + 6;
  Engine::Ref<GameCode::AwardProp> high = PlaceWith<GameCode::AwardProp>("Prefabs/Props/Coin", x, GroundAt(x) + 4);
  Accelerator(true);
  ASSERT_TRUE(RunUntil([&] { return CarX() > x + 3; }, 900));
  EXPECT_TRUE(high);
  EXPECT_EQ(Level()->LevelGatherGoldCount(), 0);
}

}  // namespace
