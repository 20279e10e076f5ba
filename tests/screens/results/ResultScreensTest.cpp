/*
 * Plays the first level to its end in the real game and checks the success and failure screens:
 * the gold counted up, the mascot icons, the ranking, the buttons offered and where they lead.
 * StartWithMascots comes first, since it launches the game from an edited copy of the assets.
 * Collect then adds winnings, and it must run before Finish, which takes the car over the line and
 * returns while the screen's sequence is still running. From there a test either steps frames to
 * watch the sequence or calls Tap to skip it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/GameDataManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "game/AwardType.h"
#include "game/GameGoldManager.h"
#include "game/Profile.h"
#include "level/LevelManager.h"
#include "screens/UIPanel_GameFail.h"
#include "screens/UIPanel_GameResultIcon.h"
#include "screens/UIPanel_GameSucceeded.h"
#include "screens/battle/LevelFixture.h"
#include "ui/UIMsg.h"

namespace ScreenTests {
namespace {

using GameCode::UIPanel_GameFail;
using GameCode::UIPanel_GameSucceeded;

class ResultScreensTest : public LevelTest {
 protected:
  // Starts the first level with `mascots` mascots in it (the table's count is replaced).
  void StartWithMascots(int mascots) {
    // The table is edited in a scratch copy, so the source assets stay as they are. Copy and edit
    // both come before Launch, which is given the copy's path.
    std::filesystem::copy(TUMBLEROAD_SOURCE_ASSETS, scratch() / "assets", std::filesystem::copy_options::recursive);
    const auto table = scratch() / "assets/Config/Json/LevelConfig.json";
    nlohmann::json config = nlohmann::json::parse(std::ifstream(table));
    config["LevelInfos"][0]["LevelMaxMascotCount"] = mascots;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game reads it.
    std::ofstream(table) << config.dump(1);
    SkipFirstRun();
    Launch("Game", (scratch() / "assets").string());
    for (int i = 0; i < 20 && !GameCore::Game::IsReady(); ++i) Frames(1);
    if (ui()->IsActionPanel<GameCode::UIPanel_Main>()) ui()->ClosePanel<GameCode::UIPanel_Main>();
    GameCore::Game::StartLevel(0);
    // Waits at most 240 frames for both the car and the battle screen. If the car never comes, the
    // assertion below ends this helper but not the test that called it.
    for (int i = 0; i < 240 && !(Car() && ui()->IsActionPanel<GameCode::UIPanel_Battle>()); ++i) Frames(1);
    ASSERT_NE(Car(), nullptr);
  }
  // What the level counts as won in it: kills raise "Get_Mascot" and pay their gold.
  static void Collect(int mascots, int otherGold) {
    for (int i = 0; i < mascots; ++i) {
      // Gold and event go together for each mascot, so the gold total and the mascot count agree:
      // Collect(2, 150) adds 200 twice, then 150, which makes 550.
      GameCore::Game::GoldManager()->AddGold(GameCode::UIPanel_GameResult::kGoldPerMascot, GameCore::AwardType::Levle);
      GameCore::Game::EventSystem()->InvokeEvent(GameCode::EventKey::Game::Get_Mascot);
    }
    if (otherGold) GameCore::Game::GoldManager()->AddGold(otherGold, GameCore::AwardType::Levle);
  }
  // Drives over the finish line and waits for the success screen's sequence to start.
  void Finish() {
    // Puts the car 4 units short of the finish and half a unit up, so only the last stretch is
    // driven.
    PlaceCar(level()->Terminus()->position().x - 4, Car()->RB()->position().y + 0.5f);
    ASSERT_TRUE(DriveUntil([] { return level()->IsSucceeding(); }, 600));
    // Read as soon as success begins, before the wait below, to be compared later with the time
    // shown and the time stored.
    runTime = hud()->CompletionTime();
    // Waits for the sequence to start, not to end, so the caller can still choose between watching
    // and skipping.
    for (int i = 0; i < 400 && !Succeeded()->IsAnimationProgress(); ++i) Frames(1);
    ASSERT_TRUE(Succeeded()->IsAnimationProgress());
  }
  static UIPanel_GameSucceeded* Succeeded() { return ui()->GetPanel<UIPanel_GameSucceeded>(); }
  // A missing text gives -1, so it can't pass for a shown 0.
  static int Number(Engine::Text* text) { return text ? std::atoi(text->text->c_str()) : -1; }
  static bool Shown(const char* path) {
    Engine::GameObject* o = Succeeded()->gameObject()->FindChild(path);
    return o && o->activeInHierarchy();
  }
  // Press and release each get their own frame, so the input is seen as down and then up.
  static void Tap() {
    Engine::Input::QueuePointerDown(5, {10, 10});
    Frames(1);
    Engine::Input::QueuePointerUp(5, {10, 10});
    Frames(1);
  }
  // The stored ranking of the first level, over the table's defaults.
  static std::pair<GameCode::GameDataManager::RankingList, int> Ranking() {
    auto* data = GameCode::GameDataManager::GetInstance();
    const auto& info = data->AllLevelDict().at(0);
    return data->GetRankingData(0, info.LevelRankingList, info.RankingPlayerFlag, false);
  }
  // Stays 0 until Finish fills it; a test that crosses the line by itself must read the time
  // itself.
  int runTime = 0;
};

TEST_F(ResultScreensTest, TheGoldCountsUpTwoHundredPerMascotAndTheNextLevelOpens) {
  StartWithMascots(3);
  Collect(2, 150);
  // Fixes the starting point, so the 1 expected after the win comes from this run.
  ASSERT_EQ(GameCore::Game::Profile()->UnLockLevel(), 0);
  Finish();
  // Watched as a player sees it: the level's own gold first, then +200 per icon.
  std::vector<int> seen;
  for (int i = 0; i < 60 * 12 && Succeeded()->IsAnimationProgress(); ++i) {
    Frames(1);
    const int gold = Number(Succeeded()->GoldText());
    // Keeps a value only when it differs from the last one and the gold is visible, so the list
    // holds the distinct steps of the count.
    if (Shown("Gold") && (seen.empty() || seen.back() != gold)) seen.push_back(gold);
  }
  EXPECT_FALSE(Succeeded()->IsAnimationProgress());
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 550) << "all the gold of the level";
  // 150 is the level's own gold, then each of the two mascots adds 200. Values in between are
  // allowed as long as the count never falls.
  for (int step : {150, 350, 550}) EXPECT_NE(std::find(seen.begin(), seen.end(), step), seen.end()) << step;
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  const auto& icons = Succeeded()->ActiveMascots();
  ASSERT_EQ(icons.size(), 3u) << "one icon per mascot of the level";
  EXPECT_EQ(icons[0]->State(), "MascotFlash");
  EXPECT_EQ(icons[1]->State(), "MascotFlash");
  EXPECT_EQ(icons[2]->State(), "Default");
  EXPECT_EQ(Succeeded()->TimeText()->text, std::to_string(runTime) + " S");
  EXPECT_EQ(GameCore::Game::Profile()->UnLockLevel(), 1) << "the next level is unlocked";
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("Level_0_CurMascotCount"), 2) << "the best mascot count is kept";
  EXPECT_TRUE(Shown("Buttons/Btn_Next"));
  EXPECT_TRUE(Shown("Buttons/Btn_Return"));
}

TEST_F(ResultScreensTest, ATapSkipsToTheEndAndStillEntersANewBestTime) {
  StartWithMascots(3);
  Collect(1, 0);
  Finish();
  // Lets the sequence get under way, so the tap interrupts it midway.
  Frames(10);
  Tap();
  EXPECT_FALSE(Succeeded()->IsAnimationProgress());
  EXPECT_EQ(Number(Succeeded()->GoldText()), 200);
  EXPECT_TRUE(Shown("Buttons/Btn_DoubleGold"));
  EXPECT_TRUE(Shown("Buttons/Btn_Next"));
  // Level_01's slowest rival needs 39 s; a run this quick ranks.
  ASSERT_LT(runTime, 24);
  auto [list, self] = Ranking();
  ASSERT_GE(self, 0) << "the skipped run's best time is stored";
  ASSERT_LT(self, static_cast<int>(list.size()));
  EXPECT_FLOAT_EQ(list[static_cast<size_t>(self)].first, static_cast<float>(runTime));
  EXPECT_EQ(self, 0);
  // Screen rows count from 1 and the stored list from 0, so index 0 is row 1. A green part of 0
  // tells the player's red row from the others.
  EXPECT_EQ(Succeeded()->RankTime(1)->color->g, 0.0f) << "the player's row is red";
}

TEST_F(ResultScreensTest, ARivalWithTheSameTimeKeepsItsRow) {
  StartWithMascots(3);
  // Does the first half of Finish by hand: the ranking has to be saved between crossing the line
  // and the screen reading it, and Finish leaves no gap for that.
  PlaceCar(level()->Terminus()->position().x - 4, Car()->RB()->position().y + 0.5f);
  ASSERT_TRUE(DriveUntil([] { return level()->IsSucceeding(); }, 600));
  const float t = static_cast<float>(hud()->CompletionTime());
  // The ranking as it stands before the screen reads it: a rival at exactly this time.
  GameCode::GameDataManager::GetInstance()->SaveRankingData(0, {{t - 1, 0}, {t, 3}, {t + 5, 1}, {t + 6, 2}, {t + 9, 4}},
                                                           -1, false);
  // Asks for the screen to have opened as well, because before it opens no sequence is running and
  // the wait would end at once.
  for (int i = 0; i < 60 * 20 && !(Succeeded()->IsOpenedOnce() && !Succeeded()->IsAnimationProgress()); ++i) Frames(1);
  auto [list, self] = Ranking();
  ASSERT_EQ(self, 2) << "the player sits after the rival with the same time";
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[1].second, 3) << "the rival keeps its flag";
  EXPECT_EQ(list[2].second, 7) << "the player's flag is the last one";
  EXPECT_EQ(Succeeded()->RankTime(3)->color->g, 0.0f);
  EXPECT_EQ(Succeeded()->RankTime(2)->color->g, 1.0f);
}

// More mascots than the list shows scroll it; exactly five must not divide by zero.
class MascotCountTest : public ResultScreensTest, public ::testing::WithParamInterface<int> {};

TEST_P(MascotCountTest, EveryCollectedMascotIsCountedAndLit) {
  const int mascots = GetParam();
  StartWithMascots(mascots);
  Collect(mascots, 0);
  Finish();
  for (int i = 0; i < 60 * 30 && Succeeded()->IsAnimationProgress(); ++i) Frames(1);
  EXPECT_FALSE(Succeeded()->IsAnimationProgress());
  // 0, 5 and 8 mascots give 0, 1000 and 1600 gold.
  EXPECT_EQ(Number(Succeeded()->GoldText()), mascots * 200);
  for (const auto& icon : Succeeded()->ActiveMascots()) EXPECT_EQ(icon->State(), "MascotFlash");
}

INSTANTIATE_TEST_SUITE_P(Counts, MascotCountTest, ::testing::Values(0, 5, 8),
                         [](const auto& info) { return std::to_string(info.param) + "Mascots"; });

TEST_F(ResultScreensTest, TheFailureScreenOffersARetryAndASuperStart) {
  StartWithMascots(3);
  Collect(1, 40);
  Frames(5);
  Car()->HarmController()->Hit(1.0e6f, nullptr, GameCode::E_GameFailType::GameFail_Hp_Zero);
  auto* fail = ui()->GetPanel<UIPanel_GameFail>();
  // Waits for the retry button too, not just for the end of the sequence, so the buttons are up
  // before they are looked for.
  for (int i = 0; i < 60 * 10 && !(ui()->IsActionPanel<UIPanel_GameFail>() && !fail->IsAnimationProgress() &&
                                   fail->gameObject()->FindChild("Buttons/Btn_TryAgain")->activeSelf());
       ++i)
    Frames(1);
  // One mascot's 200 plus the other 40.
  EXPECT_EQ(Number(fail->GoldText()), 240);
  EXPECT_EQ(State(), GameCode::E_GameState::GameState_Fail);
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_GameSucceeded>());
  Engine::GameObject* super = fail->gameObject()->FindChild("Buttons/Btn_SuperStart");
  ASSERT_TRUE(super && super->activeSelf());
  super->GetComponent<Engine::Button>()->Press();
  EXPECT_TRUE(GameCore::Game::PlayerManager()->IsSupperStart());
  // The failure screen must also be gone, so the wait can't end on the run that was just lost.
  for (int i = 0; i < 240 && !(Car() && ui()->IsActionPanel<GameCode::UIPanel_Battle>() && !ui()->IsActionPanel<UIPanel_GameFail>()); ++i)
    Frames(1);
  EXPECT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_Battle>()) << "the level starts again";
}

TEST_F(ResultScreensTest, ASuccessEndsTheSuperStart) {
  StartWithMascots(3);
  // Switched on directly instead of through the failure screen, so only the success can switch it
  // off.
  GameCore::Game::PlayerManager()->SetIsSupperStart(true);
  Finish();
  EXPECT_FALSE(GameCore::Game::PlayerManager()->IsSupperStart()) << "only the retry it was bought for is boosted";
}

class NoGoldTest : public ResultScreensTest, public ::testing::WithParamInterface<bool> {};

// Doubling nothing is no offer, whether the screen is watched to its end or skipped.
TEST_P(NoGoldTest, ALevelWonWithoutGoldOffersNoDoubleGold) {
  StartWithMascots(3);
  Finish();
  // True taps midway and false watches. Both then go through the wait below, which ends at once if
  // the tap finished the sequence.
  if (GetParam()) {
    Frames(10);
    Tap();
  }
  for (int i = 0; i < 60 * 12 && Succeeded()->IsAnimationProgress(); ++i) Frames(1);
  ASSERT_FALSE(Succeeded()->IsAnimationProgress());
  EXPECT_EQ(Number(Succeeded()->GoldText()), 0);
  EXPECT_FALSE(Shown("Buttons/Btn_DoubleGold"));
  EXPECT_TRUE(Shown("Buttons/Btn_Next"));
  EXPECT_TRUE(Shown("Buttons/Btn_Return"));
}

INSTANTIATE_TEST_SUITE_P(Ends, NoGoldTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Skipped" : "Watched"; });

TEST_F(ResultScreensTest, DoubleGoldWithoutAnAdManagerSaysSoAndPaysNothing) {
  StartWithMascots(3);
  Collect(1, 0);
  Finish();
  Tap();
  // Taken right before the press, so a later difference could only come from the double gold
  // button or the frames after it.
  const int before = GameCore::Game::GoldManager()->Gold();
  Succeeded()->gameObject()->FindChild("Buttons/Btn_DoubleGold")->GetComponent<Engine::Button>()->Press();
  Frames(40);
  EXPECT_EQ(GameCore::Game::GoldManager()->Gold(), before);
  EXPECT_TRUE(ui()->IsActionPanel<GameCore::UIMsg>()) << "the player is told there is no video";
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_GameSucceeded>());
}

TEST_F(ResultScreensTest, NextLevelStartsTheLevelAfter) {
  StartWithMascots(3);
  Finish();
  Tap();
  ASSERT_EQ(GameCore::Game::LevelManager()->CurLoadLevel(), 0);
  Engine::Input::QueueKey(Engine::KeyCode::Return, true);
  Frames(1);
  Engine::Input::QueueKey(Engine::KeyCode::Return, false);
  // The level number is awaited first: the finished level's car and battle screen might otherwise
  // satisfy the second wait too early.
  for (int i = 0; i < 300 && GameCore::Game::LevelManager()->CurLoadLevel() != 1; ++i) Frames(1);
  for (int i = 0; i < 300 && !(Car() && ui()->IsActionPanel<GameCode::UIPanel_Battle>()); ++i) Frames(1);
  EXPECT_EQ(GameCore::Game::LevelManager()->CurLoadLevel(), 1);
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_GameSucceeded>());
  EXPECT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_Battle>());
}

}  // namespace
}  // namespace ScreenTests
