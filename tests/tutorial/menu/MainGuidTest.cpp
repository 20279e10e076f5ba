// The main menu's walk-through after the first level.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/Profile.h"
#include "level/LevelManager.h"
#include "screens/menu/MenuFixture.h"
#include "tutorial/Guid_Main.h"
#include "tutorial/GuidanceManager.h"

using GameCode::GuidState;
using GameCode::GuidType;

namespace {

class MainGuidTest : public MenuTests::MenuTest {
 protected:
  // A player back from the first level: the menu's walk-through is still to come.
  void StartAfterTheFirstLevel() {
    WithLevelScenes({"Level_01", "Level_02"});
    StartAtMenu(R"({"IsShowMainGuid": false, "IsShowMainMenuGuid": true, "UnLockLevel": 1})");
    Frames(2);
  }
  static GameCode::BaseGuid* Showing() {
    auto* guidance = GameCore::Game::GuidanceManager();
    return guidance ? guidance->CurrentGuid() : nullptr;
  }
  static GameCode::Guid_Main* Walk() { return dynamic_cast<GameCode::Guid_Main*>(Showing()); }
  static Engine::Rect RectOf(Engine::Component* c) {
    return dynamic_cast<Engine::RectTransform*>(c->transform())->worldRect();
  }
  static void TapAt(Engine::Vector2 at) {
    Engine::Input::QueuePointerDown(0, at);
    Frames(1);
    Engine::Input::QueuePointerUp(0, at);
    Frames(1);
  }
  static void ExpectRinged(Engine::Component* control) {
    const Engine::Rect focus = Walk()->FocusRect();
    const Engine::Rect target = RectOf(control);
    EXPECT_NEAR(focus.center().x, target.center().x, 1);
    EXPECT_NEAR(focus.center().y, target.center().y, 1);
    EXPECT_GT(focus.width, target.width);
  }
};

TEST_F(MainGuidTest, WalksThroughChestsGarageAndStartThenPlaysTheNextLevel) {
  StartAfterTheFirstLevel();
  ASSERT_NE(Walk(), nullptr);
  EXPECT_EQ(Walk()->CurStep(), 0);
  ExpectRinged(menu()->Btn_WelfareTime(0));
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1) << "the menu is not slowed";
  // A tap beside the highlight, on the settings button, does nothing.
  TapAt(RectOf(menu()->Btn_Set()).center());
  EXPECT_EQ(Walk()->CurStep(), 0);
  TapAt(*Walk()->TapPoint());
  EXPECT_EQ(Walk()->CurStep(), 1);
  ExpectRinged(menu()->Btn_Flushed());
  // The keyboard goes on the same way; the menu's own Return (start) waits meanwhile.
  PressKey(Engine::KeyCode::Return);
  ASSERT_NE(Walk(), nullptr);
  EXPECT_EQ(Walk()->CurStep(), 2);
  ExpectRinged(menu()->Btn_StartGame());
  EXPECT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_Main>());
  TapAt(*Walk()->TapPoint());
  EXPECT_EQ(Showing(), nullptr);
  EXPECT_FALSE(ui()->IsActionPanel<GameCode::UIPanel_Main>());
  EXPECT_FALSE(GameCore::Game::Profile()->IsShowMainMenuGuid());
  Settle();
  EXPECT_EQ(GameCore::Game::SceneManager()->CurrentSceneName(), "Level_02");
  std::ifstream in(dataDir() / "user.dat");
  EXPECT_EQ(nlohmann::json::parse(in)["IsShowMainMenuGuid"], false);
}

TEST_F(MainGuidTest, AReturningPlayerMeetsNoWalkThrough) {
  WithLevelScenes({"Level_01"});
  // A save from before the walk-through existed, past the first run.
  StartAtMenu(R"({"IsShowMainGuid": false, "UnLockLevel": 3})");
  Frames(2);
  EXPECT_EQ(Showing(), nullptr);
  EXPECT_FALSE(GameCore::Game::Profile()->IsShowMainMenuGuid());
}

}  // namespace
