/*
 * Plays the settings screen and the developer panel with clicks and keys, then checks what they
 * change beyond the screen: the audio manager and mixer, the prefs, the profile, the time scale
 * and the loaded scenes. The level table is written before the game starts, and so is the debug
 * build switch where a test needs the developer panel. The settings tests keep the ordinary build
 * that the fixture sets. Helpers fetch panels and managers from the running game at each call, so
 * they still hold after a relaunch or a level change.
 */
#include <gtest/gtest.h>

#include "audio/AudioConfig.h"
#include "audio/GameAudioManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/E_GameState.h"
#include "game/GameGoldManager.h"
#include "game/GameManager.h"
#include "game/Profile.h"
#include "level/LevelManager.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UIPanel_Debug.h"
#include "screens/UIPanel_Seting.h"
#include "screens/select/SelectFixture.h"

using namespace GameCode;
using Engine::KeyCode;
using Engine::PlayerPrefs;

namespace {

using SettingsTest = SelectTests::SelectTest;

GameAudioManager* audio() { return GameCore::Game::AudioManager(); }
UIPanel_Seting* settings() { return GameCore::Game::UIManager()->GetPanel<UIPanel_Seting>(); }

TEST_F(SettingsTest, SlidersRunOverTheAudioRangesAndMoveTheVolumesAtOnce) {
  WithLevels(2);
  StartAtMenu();
  Click(menu()->Btn_Set());
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Seting>());
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Main>()) << "the menu stays open under the settings";
  Engine::Slider* music = settings()->Slider_Music();
  Engine::Slider* sound = settings()->Slider_Sound();
  ASSERT_NE(music, nullptr);
  ASSERT_NE(sound, nullptr);
  // Comparing pairs checks both ends of the range at once, against the limits the audio manager
  // itself reports.
  EXPECT_EQ(std::pair(music->minValue(), music->maxValue()), audio()->GetBGMMinAndMaxVolume());
  EXPECT_EQ(std::pair(sound->minValue(), sound->maxValue()), audio()->GetSourceMinAndMaxVolume());
  EXPECT_FLOAT_EQ(music->value(), audio()->GetCurBGMVolume());
  EXPECT_FLOAT_EQ(sound->value(), audio()->GetCurSourceVolume());

  // A pointer press on the music bar's left end mutes the music.
  Engine::UIEventSystem::Get().UpdateCanvases();
  // The rectangle is read after the canvases are updated, so the press lands where the bar is now.
  // One unit in from the edge keeps the point inside the bar, and the slider must still give its
  // exact minimum.
  const Engine::Rect bar = Engine::AsRect(music->transform())->worldRect();
  Engine::Input::QueuePointerDown(0, {bar.x + 1, bar.y + bar.height / 2});
  Frames(1);
  Engine::Input::QueuePointerUp(0, {bar.x + 1, bar.y + bar.height / 2});
  Frames(1);
  EXPECT_FLOAT_EQ(audio()->GetCurBGMVolume(), music->minValue());
  EXPECT_TRUE(audio()->BgmMute());
  float db = 0;
  // If the lookup failed, db would stay 0 and the next line would report a wrong volume instead of
  // a missing parameter, so the test stops here.
  ASSERT_TRUE(audio()->mixer()->GetFloat(audio()->config()->_bgmData.Str_Volume(), db));
  EXPECT_FLOAT_EQ(db, -80);

  // The keys move the highlighted slider a tenth of its range.
  PressKey(KeyCode::DownArrow);
  // The next key acts on whatever is highlighted, so the test goes on only if the highlight has
  // reached the sound slider.
  ASSERT_EQ(Highlighted(), static_cast<Engine::Selectable*>(sound)) << HighlightedName();
  const float before = audio()->GetCurSourceVolume();
  PressKey(KeyCode::LeftArrow);
  // With a range of 40, one press would take off 4. The starting volume must lie at least one step
  // above the minimum, or clamping would make the change smaller.
  EXPECT_FLOAT_EQ(audio()->GetCurSourceVolume(), before - (sound->maxValue() - sound->minValue()) / 10);
  EXPECT_FLOAT_EQ(sound->value(), audio()->GetCurSourceVolume());

  Click(settings()->But_Colse());
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Seting>());
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Main>());
}

TEST_F(SettingsTest, VolumesAreKeptForTheNextRun) {
  WithLevels(2);
  StartAtMenu();
  Click(menu()->Btn_Set());
  // The values are set directly, as a pointer could only come close to an exact -20 or -12. Both
  // differ from each other, so swapped volumes would show.
  settings()->Slider_Music()->SetValue(-20);
  settings()->Slider_Sound()->SetValue(-12);
  PressKey(KeyCode::Escape);
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Seting>());
  Relaunch();
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Main>());
  // The volumes are read before the settings screen is opened, which proves that the start
  // restored them and not the sliders.
  EXPECT_FLOAT_EQ(audio()->GetCurBGMVolume(), -20);
  EXPECT_FLOAT_EQ(audio()->GetCurSourceVolume(), -12);
  Click(menu()->Btn_Set());
  EXPECT_FLOAT_EQ(settings()->Slider_Music()->value(), -20);
  EXPECT_FLOAT_EQ(settings()->Slider_Sound()->value(), -12);
  // Opening the screen writes the volumes into the sliders; this exact comparison catches a slider
  // that sends a slightly altered value back.
  EXPECT_EQ(audio()->GetCurBGMVolume(), -20) << "showing the values changes nothing";
}

class DebugPanelTest : public SelectTests::SelectTest {
 protected:
  // The debug switch goes on before the start because the panel is decided there. A failed
  // assertion leaves only this helper, and the calling test carries on.
  void StartDevelopmentRun(int levelCount, const std::string& userDat = R"({"IsShowMainGuid": false})") {
    Engine::Application::SetDebugBuild(true);
    WithLevels(levelCount);
    StartAtMenu(userDat);
    ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Debug>());
  }
  static UIPanel_Debug* debug() { return ui()->GetPanel<UIPanel_Debug>(); }
  // Expects the mask to be closed beforehand. A refused jump leaves it open, so the caller has to
  // close it before jumping again.
  static void Jump(const std::string& text) {
    Click(debug()->Btn_Open.get());
    ASSERT_TRUE(debug()->Mask->activeSelf());
    debug()->Input_Level->SetText(text);
    Click(debug()->Btn_StartGame.get());
  }
};

TEST_F(DebugPanelTest, AnOrdinaryRunHasNoDeveloperPanel) {
  WithLevels(2);
  StartAtMenu();
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Debug>());
  // This asks for more than a closed panel: no instance may exist at all, and F1 must not create
  // one.
  EXPECT_EQ(ui()->FindInstance(typeid(UIPanel_Debug)), nullptr);
  PressKey(KeyCode::F1);
  EXPECT_EQ(ui()->FindInstance(typeid(UIPanel_Debug)), nullptr);
}

// The jump names a row of the level table or nothing starts and nothing is unlocked.
TEST_F(DebugPanelTest, TheLevelJumpRefusesIndicesOutsideTheTable) {
  // Thirty rows have the indices 0 to 29, which the hint must show. The save starts at 4, so an
  // unlock by a refused jump would change the number.
  StartDevelopmentRun(30, R"({"IsShowMainGuid": false, "UnLockLevel": 4})");
  EXPECT_EQ(debug()->Txt_Hint->text, "请输入0-29之前的数字");
  TestSupport::LogCapture log;
  // 30 is the first index past the end, 80 lies far past it and -1 lies below the start, while "-"
  // and the empty text hold no number.
  for (const char* text : {"30", "80", "-1", "-", ""}) {
    Jump(text);
    Settle();
    EXPECT_EQ(GameCore::Game::Profile()->UnLockLevel(), 4) << text;
    EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Main>()) << text;
    EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Battle>()) << text;
    Click(debug()->Btn_CloseMask());
    EXPECT_FALSE(debug()->Mask->activeSelf());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
  }
  // The two messages tell the refusals apart: text that does not parse, and a number that parses
  // but has no row.
  EXPECT_TRUE(log.Contains("\"-\" is no level index"));
  EXPECT_TRUE(log.Contains("level 30 is outside the level table"));
}

TEST_F(DebugPanelTest, AJumpLeavesTheRunningLevelAndStartsAndUnlocksTheChosenOne) {
  StartDevelopmentRun(6);
  Click(debug()->Btn_Open.get());
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0) << "the game waits while the jump is open";
  EXPECT_EQ(debug()->Input_Level->text(), "0");
  // The pad's steps, for a player without digits.
  Click(debug()->Btn_Plus());
  Click(debug()->Btn_Plus());
  Click(debug()->Btn_Plus());
  Click(debug()->Btn_Minus());
  // From 0, three steps up and one down give 2.
  EXPECT_EQ(debug()->Input_Level->text(), "2");
  Click(debug()->Btn_StartGame.get());
  Settle();
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
  // Indices count from 0 and scene names from 1, so index 2 loads Level_03 and, further down,
  // index 4 loads Level_05.
  EXPECT_NE(Engine::SceneManager::GetSceneByName("Level_03"), nullptr);
  EXPECT_EQ(GameCore::Game::Profile()->UnLockLevel(), 2);
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Battle>());
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Main>());
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Debug>()) << "the panel survives the clean-up";

  Jump("4");
  Settle();
  EXPECT_EQ(Engine::SceneManager::GetSceneByName("Level_03"), nullptr) << "the running level was left";
  EXPECT_NE(Engine::SceneManager::GetSceneByName("Level_05"), nullptr);
  EXPECT_EQ(GameCore::Game::LevelManager()->CurLoadLevel(), 4);
  EXPECT_EQ(GameCore::Game::Profile()->UnLockLevel(), 4);
}

TEST_F(DebugPanelTest, GoldAndTheAdSwitch) {
  StartDevelopmentRun(2, R"({"IsShowMainGuid": false, "GoldCount": 5})");
  Click(debug()->Btn_Open.get());
  Click(debug()->Btn_AddGold.get());
  // The save holds 5 and the button adds 100000; the menu, still open underneath, must show the
  // new sum too.
  EXPECT_EQ(GameCore::Game::GoldManager()->Gold(), 100005);
  EXPECT_EQ(menu()->GoldNum()->text, "100005");
  // The text is read afresh at each call. It names what the next press will do, not the present
  // state: it offers to turn ads off while IsCloseAD is 0, and on while it is 1.
  auto label = [] { return debug()->Btn_CloseAllAD->transform()->GetChild(0)->gameObject()->GetComponent<Engine::Text>()->text.value(); };
  EXPECT_EQ(label(), "关闭广告");
  Click(debug()->Btn_CloseAllAD.get());
  EXPECT_EQ(PlayerPrefs::GetInt("IsCloseAD", 0), 1);
  EXPECT_EQ(label(), "开启广告");
  Click(debug()->Btn_CloseAllAD.get());
  EXPECT_EQ(PlayerPrefs::GetInt("IsCloseAD", 0), 0);
  EXPECT_EQ(label(), "关闭广告");
}

}  // namespace
