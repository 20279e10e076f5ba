/*
 * Plays the first level and checks that the battle HUD agrees with the car, the level and the game
 * state. Each case calls StartLevel(0), then changes something or just lets time pass, advances
 * the game with Frames, and reads the result back from the HUD's own objects. Times are counted in
 * frames, sixty to the second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LevelFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "level/LevelManager.h"
#include "vehicle/PlayerCarInfo.h"

namespace ScreenTests {
namespace {

using GameCode::E_GameState;

class BattleHudTest : public LevelTest {};

TEST_F(BattleHudTest, HpDrainsOnceASecondByTheLevelsRate) {
  StartLevel(0);
  const int rate = GameCore::Game::LevelManager()->CurLevelDeductBloodEverySecond();
  ASSERT_GT(rate, 0) << "the first level drains HP";
  // The car stands still at the spawn: only the drain takes HP.
  Frames(90);
  // The baseline may fall anywhere within a second: 180 frames in a row still hold three drains
  // that come 60 frames apart.
  const float before = Hp();
  const float maxHp = static_cast<float>(Car()->CarInfo()->HP());
  int drops = 0;
  float last = before;
  for (int frame = 0; frame < 60 * 3; ++frame) {
    Frames(1);
    // HP is constant between drains, so an exact compare finds each change. Two drains landing in
    // one frame would fail the size check below.
    if (Hp() != last) {
      EXPECT_FLOAT_EQ(last - Hp(), static_cast<float>(rate)) << "one drop is one second's drain";
      ++drops;
      last = Hp();
    }
  }
  EXPECT_EQ(drops, 3) << "three seconds, three drains";
  EXPECT_NEAR(hud()->HpImage()->fillAmount, Hp() / maxHp, 1e-4f) << "the bar follows the drain";
}

TEST_F(BattleHudTest, ShowsMetresLeftAndTheBarFillsToTheFinish) {
  StartLevel(0);
  const float finish = level()->Terminus()->position().x;
  EXPECT_EQ(hud()->DistanceText()->text,
            std::to_string(static_cast<int>(hud()->TotalDistance())) + "M");
  EXPECT_GT(hud()->TotalDistance(), 100.0f);

  // 33 units short of the finish is 33 * 3.3 = 108.9, shown as 108. The text holds while the car
  // is about 32.73 to 33.03 units away, so only one frame runs before the check.
  PlaceCar(finish - 33, Car()->RB()->position().y + 1);
  Frames(1);
  EXPECT_EQ(hud()->DistanceText()->text, "108M") << "33 units times 3.3, cut to a whole number";
  EXPECT_NEAR(hud()->CurSurplusDistance(), 108.9f, 0.5f);
  EXPECT_GT(hud()->CarSlider()->value(), 0.0f);
  EXPECT_LT(hud()->CarSlider()->value(), 1.0f);
}

// The car's picture sits on the bar at the car's progress, and follows the bar when it
// moves (a new layout) while the car stands still and nothing else changes.
TEST_F(BattleHudTest, TheCarsPictureRidesOnTheBarWhereverTheBarIs) {
  StartLevel(0);
  Frames(30);
  // The car held where it is: nothing but the bar changes from here.
  for (Engine::Rigidbody2D* body : Car()->gameObject()->GetComponentsInChildren<Engine::Rigidbody2D>())
    body->SetSimulated(false);
  Frames(2);
  Engine::RectTransform* bar = Engine::AsRect(hud()->CarSlider()->transform());
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(hud()->CarPicture(), nullptr);
  Engine::RectTransform* picture = hud()->CarPicture()->rectTransform();
  // Left edge plus the filled share, read afresh on each call. A bar at 100, 200 wide and a
  // quarter full, gives 100 - 100 + 50 = 50; moved by 40 it gives 90.
  auto onTheBar = [&] {
    return bar->anchoredPosition().x - bar->size().x / 2 + bar->size().x * hud()->CarSlider()->normalizedValue();
  };
  EXPECT_NEAR(picture->anchoredPosition().x, onTheBar(), 1e-3f);
  const float carX = Car()->transform()->position().x;
  bar->SetAnchoredPosition(bar->anchoredPosition() + Engine::Vector2{40, 0});
  Frames(1);
  ASSERT_EQ(Car()->transform()->position().x, carX) << "the car moved; the case is not the one meant";
  EXPECT_NEAR(picture->anchoredPosition().x, onTheBar(), 1e-3f) << "the picture stayed where the bar was";
}

TEST_F(BattleHudTest, TheClockCountsOnlyWhileTheBattleRuns) {
  StartLevel(0);
  // 150 frames are 2.5 seconds, half a second clear of either neighbouring whole second.
  Frames(60 * 2 + 30);
  EXPECT_EQ(hud()->CompletionTime(), 2);
  GameCore::Game::GameManager()->GameState = E_GameState::GameState_Ready;
  // A clock that kept running would reach 4 here.
  Frames(120);
  EXPECT_EQ(hud()->CompletionTime(), 2) << "a paused battle keeps its time";
}

TEST_F(BattleHudTest, EachHitShowsItsDamageWithOneDecimal) {
  StartLevel(0);
  Frames(30);
  // 12.25 is exact in binary and lies halfway between 12.2 and 12.3, so the expected text also
  // pins which way the tie goes.
  Car()->HarmController()->Hit(12.25f, nullptr, GameCode::E_GameFailType::GameFail_Hp_Zero);
  Frames(1);
  Engine::GameObject* number = hud()->gameObject()->FindChild("HP/Txt_HpHint");
  ASSERT_NE(number, nullptr);
  EXPECT_TRUE(number->activeSelf());
  EXPECT_EQ(number->GetComponent<Engine::Text>()->text, "12.2");
  Frames(45);
  EXPECT_FALSE(number->activeSelf()) << "the number fades out and hides";
}

}  // namespace
}  // namespace ScreenTests
