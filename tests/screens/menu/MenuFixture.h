#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/GameSceneManager.h"
#include "game/Game.h"
#include "screens/UIPanel_Main.h"
#include "screens/UIPanel_SelectCar.h"
#include "support/GameHarness.h"
#include "ui/GameUIManager.h"
#include "ui/UIMsg.h"

namespace MenuTests {

// The real game as a returning player, on a copy of the source assets with stand-in
// scenes for the levels the test names.
class MenuTest : public TestSupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::filesystem::copy(TUMBLEROAD_SOURCE_ASSETS, scratch() / "assets", std::filesystem::copy_options::recursive);
  }
  void WithLevelScenes(const std::vector<std::string>& levels) {
    std::string scenes = R"({"scenes": ["Scenes/Boot", "Scenes/Game")";
    for (const std::string& level : levels) {
      WriteFile("assets/Scenes/Levels/" + level + ".json", R"({"objects": [{"name": ")" + level + R"(_Root"}]})");
      scenes += ", \"Scenes/Levels/" + level + "\"";
    }
    WriteFile("assets/Scenes/BuildSettings.json", scenes + "]}");
  }
  // Launches into the game scene and waits for the menu.
  void StartAtMenu(const std::string& userDat = R"({"IsShowMainGuid": false})") {
    WriteFile("data/user.dat", userDat);
    Launch("Game", (scratch() / "assets").string());
    for (int i = 0; i < 10 && !(GameCore::Game::IsReady() && ui() && ui()->IsActionPanel<GameCode::UIPanel_Main>()); ++i)
      Frames(1);
    ASSERT_TRUE(GameCore::Game::IsReady());
    ASSERT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_Main>());
  }
  void Settle(int maxFrames = 120) {
    for (int i = 0; i < maxFrames; ++i) {
      Frames(1);
      auto* scenes = GameCore::Game::SceneManager();
      if (scenes->state() == GameCore::GameSceneManager::State::Null && scenes->QueuedCount() == 0) return;
    }
    FAIL() << "the scene queue did not settle";
  }
  static void Tap(Engine::Button* button) {
    ASSERT_NE(button, nullptr);
    button->Press();
    Frames(1);
  }
  // Play on the menu leads through the garage: its Select starts the level.
  static void PlayFromMenu() {
    Tap(menu()->Btn_StartGame());
    ASSERT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_SelectCar>()) << "Play did not open the garage";
    Tap(ui()->GetPanel<GameCode::UIPanel_SelectCar>()->Btn_Select());
  }
  static void PressKey(Engine::KeyCode key) {
    Engine::Input::QueueKey(key, true);
    Frames(1);
    Engine::Input::QueueKey(key, false);
    Frames(1);
  }
  // The text of the toast on screen, "" when none shows.
  static std::string ToastText() {
    if (!ui()->IsActionPanel<GameCore::UIMsg>()) return "";
    return ui()->GetPanel<GameCore::UIMsg>()->MessageText();
  }
  static GameCore::GameUIManager* ui() { return GameCore::Game::UIManager(); }
  static GameCode::UIPanel_Main* menu() { return ui()->GetPanel<GameCode::UIPanel_Main>(); }
};

}  // namespace MenuTests
