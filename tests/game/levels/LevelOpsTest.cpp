/*
 * Runs the real game headlessly through starting, restarting and leaving levels, and checks
 * scenes, panels, game state and events after each step. Most level changes are queued, so a test
 * calls Game, then ticks frames with Settle until the scene queue is idle, then looks at the
 * result. Checks placed before Settle pin down what happens immediately. A listener on the level
 * start event records what the game looked like when the event arrived, which fixes the order of
 * HUD, state, event and callback.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "framework/EventCallback.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/GameSceneManager.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "level/LevelManager.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UIPanel_Main.h"
#include "screens/UPanel_SelectLv.h"
#include "support/GameHarness.h"
#include "ui/GameUIManager.h"
#include "support/ParamNames.h"

using namespace GameCore;
using GameCode::E_GameState;
using GameCode::E_LevelMode;
using GameCode::UIPanel_Battle;
using GameCode::UPanel_SelectLv;

namespace {

// Hears "Start_Game" and notes what the game looked like at that moment.
struct StartGameListener {
  void OnStartGame(IBaseEventData*) {
    ++count;
    // Sampled inside the event, because by the time a test looks, the state may have moved on.
    stateAtEvent = Game::GameManager()->GameState;
    hudOpenAtEvent = Game::UIManager()->IsActionPanel<UIPanel_Battle>();
    order.push_back("Start_Game");
  }
  int count = 0;
  E_GameState stateAtEvent = E_GameState::GameState_Ready;
  bool hudOpenAtEvent = false;
  // Test callbacks append to this list too, which makes their order relative to the event visible.
  std::vector<std::string> order;
};

int ScenesNamed(const std::string& name) {
  int n = 0;
  // Each comparison adds 0 or 1. Counting, rather than a lookup by name, also catches a level that
  // was loaded twice.
  for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i) n += Engine::SceneManager::GetSceneAt(i)->name() == name;
  return n;
}

// The real game from its game scene, with the source assets plus level scenes for the
// first two levels and the first endless map of the real tables.
class LevelOpsTest : public TestSupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The tests work on a copy, so the level scenes and build list written below never touch the
    // source assets. Copying comes first so that the new build list is the one that stays.
    std::filesystem::copy(TUMBLEROAD_SOURCE_ASSETS, scratch() / "assets", std::filesystem::copy_options::recursive);
    // The JSON is left open here. Each pass of the loop appends an entry such as ,
    // "Scenes/Levels/Level_01" and the final write closes the array and the object.
    std::string scenes = R"({"scenes": ["Scenes/Boot", "Scenes/Game", "Scenes/TestLevel")";
    for (const char* level : {"Level_01", "Level_02", "Endless_01"}) {
      // Each scene holds one object named after it, such as Level_01_Root, which the restart test
      // looks up by name.
      WriteFile(std::string("assets/Scenes/Levels/") + level + ".json",
                std::string(R"({"objects": [{"name": ")") + level + R"(_Root"}]})");
      scenes += std::string(R"(, "Scenes/Levels/)") + level + "\"";
    }
    WriteFile("assets/Scenes/BuildSettings.json", scenes + "]}");
  }
  void TearDown() override {
    // The bus holds a binding to a member of this fixture, so it must be removed before the
    // fixture goes away. The flag stays false if Start gave up before registering.
    if (listening && Game::EventSystem())
      Game::EventSystem()->UnRegister(GameCode::EventKey::Game::EnterLevel, Callback());
    GameTest::TearDown();
  }
  // Registering and unregistering each get a freshly bound value, so removal depends on bindings
  // of the same object and method matching.
  EventCallback Callback() { return EventCallback::Bind(&listener, &StartGameListener::OnStartGame); }

  // Launches into the game scene and waits for the main menu.
  void Start(bool scratchAssets = true) {
    SkipFirstRun();
    Launch("Game", scratchAssets ? (scratch() / "assets").string() : "");
    // Waits at most ten frames. The null check on ui() comes before its use because the manager
    // may not exist in the first frames; the assertions below then tell which condition was not
    // met.
    for (int i = 0; i < 10 && !(Game::IsReady() && ui() && ui()->IsActionPanel<GameCode::UIPanel_Main>()); ++i)
      Frames(1);
    ASSERT_TRUE(Game::IsReady());
    ASSERT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_Main>());
    Game::EventSystem()->Register(GameCode::EventKey::Game::EnterLevel, Callback());
    listening = true;
  }
  // Ticks until the scene queue is idle.
  void Settle(int maxFrames = 120) {
    for (int i = 0; i < maxFrames; ++i) {
      // A frame passes before the first check, so a request made just before gets a chance to
      // start. Both conditions are needed, since work may still be queued while no operation is
      // running.
      Frames(1);
      if (scenes()->state() == GameSceneManager::State::Null && scenes()->QueuedCount() == 0) return;
    }
    FAIL() << "the scene queue did not settle";
  }
  static GameUIManager* ui() { return Game::UIManager(); }
  static GameSceneManager* scenes() { return Game::SceneManager(); }
  static ::GameManager* state() { return Game::GameManager(); }

  StartGameListener listener;
  bool listening = false;
};

TEST_F(LevelOpsTest, TheGameOpensOnTheMainMenuWithTheManagersInPlace) {
  Start();
  Engine::GameObject* root = Engine::GameObject::Find("Game");
  ASSERT_NE(root, nullptr);
  for (const char* child : {"GameUIManager", "GameSceneManager", "LevelManager"})
    EXPECT_NE(root->FindChild(child), nullptr) << child;
  EXPECT_EQ(ui(), GameUIManager::Instance());
  EXPECT_NE(ui()->Camera(), nullptr);
  auto* menu = ui()->GetPanel<GameCode::UIPanel_Main>();
  EXPECT_EQ(menu->transform()->parent(), ui()->UILayerDict().at(UILayer::Low).get());
  EXPECT_EQ(menu->gameObject()->name(), "UIPanel_Main");
  Engine::GameObject* title = menu->gameObject()->FindChild("Title/Txt_Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<Engine::Text>()->text, "TUMBLE ROAD");
  EXPECT_EQ(state()->GameState, E_GameState::GameState_Ready);
}

TEST_F(LevelOpsTest, StartingALevelLoadsItsSceneThenOpensTheHudRaisesStartGameAndEntersBattle) {
  Start();
  bool called = false;
  Game::StartLevel(1, [&] {
    called = true;
    listener.order.push_back("callback");
    EXPECT_EQ(state()->GameState, E_GameState::GameState_Battle);
  });
  // The mode is set during the call itself, while the scene, HUD and event wait for the load.
  EXPECT_EQ(state()->LevelMode, E_LevelMode::Default);
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Battle>());  // nothing happens before the load
  Settle();
  EXPECT_TRUE(called);
  // Level indices count from zero, so index 1 is Level_02.
  EXPECT_EQ(ScenesNamed("Level_02"), 1);
  EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Level_02");
  EXPECT_EQ(Game::LevelManager()->CurLoadLevel(), 1);
  EXPECT_EQ(scenes()->CurrentSceneName(), "Level_02");
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Battle>());
  EXPECT_EQ(listener.count, 1);
  // The HUD is open when the event goes out, and opening it has started the battle.
  EXPECT_TRUE(listener.hudOpenAtEvent);
  EXPECT_EQ(listener.stateAtEvent, E_GameState::GameState_Battle);
  EXPECT_EQ(listener.order, (std::vector<std::string>{"Start_Game", "callback"}));
  EXPECT_EQ(state()->GameState, E_GameState::GameState_Battle);
}

TEST_F(LevelOpsTest, StartingAnotherLevelReplacesTheOneThatRuns) {
  Start();
  Game::StartLevel(0);
  Settle();
  ASSERT_EQ(ScenesNamed("Level_01"), 1);
  Game::StartLevel(1, nullptr);  // a null callback is no callback
  Settle();
  EXPECT_EQ(ScenesNamed("Level_01"), 0);
  EXPECT_EQ(ScenesNamed("Level_02"), 1);
  EXPECT_EQ(listener.count, 2);
  // The list names level scenes loaded through the manager; the game scene is still open but does
  // not appear in it.
  EXPECT_EQ(scenes()->LoadedSceneNames(), (std::vector<std::string>{"Level_02"}));
}

struct RunCase {
  const char* name;
  // Stored as a function because parameters are built before any game is running; the test calls
  // it after Start.
  std::function<void()> start;
  E_LevelMode mode;
  int level;
  const char* scene;
};

class LevelRestartTest : public LevelOpsTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(LevelRestartTest, RestartReloadsTheSameLevelInTheSameMode) {
  const RunCase& run = GetParam();
  Start();
  run.start();
  Settle();
  ASSERT_EQ(ScenesNamed(run.scene), 1);
  // The reloaded root has the same name, so a name lookup alone could not tell it from the old
  // one. This reference turns false once the old object is destroyed, which proves a real reload.
  Engine::Ref<Engine::GameObject> oldRoot = Engine::GameObject::Find(std::string(run.scene) + "_Root");
  ASSERT_TRUE(oldRoot);
  // As after a failure: the HUD is closed and the level is over.
  ui()->ClosePanel<UIPanel_Battle>();
  state()->GameState = E_GameState::GameState_Fail;
  // Clears the count left by the first start. Assigning in place keeps the listener's address, so
  // the registered callback stays valid.
  listener = StartGameListener{};

  Game::ReStartLevel();
  Settle();
  EXPECT_FALSE(oldRoot);
  EXPECT_NE(Engine::GameObject::Find(std::string(run.scene) + "_Root"), nullptr);
  EXPECT_EQ(ScenesNamed(run.scene), 1);
  EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), run.scene);
  EXPECT_EQ(state()->LevelMode, run.mode);
  EXPECT_EQ(Game::LevelManager()->CurLoadLevel(), run.level);
  EXPECT_TRUE(ui()->IsActionPanel<UIPanel_Battle>());
  EXPECT_EQ(listener.count, 1);
  // On a restart the state is set before the event.
  EXPECT_EQ(listener.stateAtEvent, E_GameState::GameState_Battle);
  EXPECT_EQ(state()->GameState, E_GameState::GameState_Battle);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LevelRestartTest,
    ::testing::Values(RunCase{"Level", [] { Game::StartLevel(1); }, E_LevelMode::Default, 1, "Level_02"},
                      RunCase{"Endless", [] { Game::StartEndLessLevel(0); }, E_LevelMode::Endless, 0, "Endless_01"}),
    TestSupport::ByName());

TEST_F(LevelOpsTest, ExitOpensTheLevelSelectionAtOnceAndIsReadyOnlyWhenTheLevelHasGone) {
  Start();
  Game::StartLevel(0);
  Settle();
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Battle>());

  Game::ExitLevle();
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Battle>());
  // Closing hides the panel but does not destroy it, so it can still be fetched.
  EXPECT_FALSE(ui()->GetPanel<UIPanel_Battle>()->gameObject()->activeSelf());
  EXPECT_TRUE(ui()->IsActionPanel<UPanel_SelectLv>());
  EXPECT_TRUE(ui()->GetPanel<UPanel_SelectLv>()->gameObject()->activeSelf());
  // The panels swap during the call, but the state stays at Battle until the unload has finished.
  EXPECT_EQ(state()->GameState, E_GameState::GameState_Battle);
  Frames(1);
  // The unload is under way but not finished.
  EXPECT_EQ(state()->GameState, E_GameState::GameState_Battle);
  Settle();
  EXPECT_EQ(ScenesNamed("Level_01"), 0);
  EXPECT_EQ(state()->GameState, E_GameState::GameState_Ready);
  EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Game");
  // The unloaded level is still the current one, and a new start does not trip over it.
  EXPECT_EQ(scenes()->CurrentSceneName(), "Level_01");
  // The scene manager still names Level_01 as current although it is gone, so starting the same
  // level again must not be mistaken for a level already running.
  Game::StartLevel(0);
  Settle();
  EXPECT_EQ(ScenesNamed("Level_01"), 1);
  EXPECT_EQ(state()->GameState, E_GameState::GameState_Battle);
}

TEST_F(LevelOpsTest, ExitAndRestartWithoutALevelOnlyLog) {
  Start();
  TestSupport::LogCapture log;
  Game::ReStartLevel();
  // The capture begins after Start, so startup messages are not counted. Counts add up: restart
  // logs the line once and exit brings it to 2.
  EXPECT_EQ(log.Count("已激活场景中不存在名为的场景，请检查"), 1);
  Game::ExitLevle();
  EXPECT_EQ(log.Count("已激活场景中不存在名为的场景，请检查"), 2);
  EXPECT_TRUE(ui()->IsActionPanel<UPanel_SelectLv>());
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Battle>());
  // Ten frames let any work queued by mistake show itself before the state and event count are
  // checked.
  Frames(10);
  EXPECT_EQ(state()->GameState, E_GameState::GameState_Ready);
  EXPECT_EQ(listener.count, 0);
}

TEST_F(LevelOpsTest, UnknownLevelsLoadNothingButTheRunningLevelStillGoes) {
  Start();
  Game::StartLevel(0);
  Settle();
  ASSERT_EQ(ScenesNamed("Level_01"), 1);
  listener = StartGameListener{};

  // The exception does not cancel the unload of the running level, which was already requested;
  // Settle then carries it out.
  EXPECT_THROW(Game::StartLevel(999), std::out_of_range);
  Settle();
  EXPECT_EQ(ScenesNamed("Level_01"), 0);
  EXPECT_EQ(state()->LevelMode, E_LevelMode::Default);
  EXPECT_EQ(Game::LevelManager()->CurLoadLevel(), 0);  // still the last level that loaded

  TestSupport::LogCapture log;
  // An unknown endless level is logged and the call returns, while unknown normal and boss levels
  // throw. In each case the mode has already changed.
  Game::StartEndLessLevel(42);
  EXPECT_EQ(log.Count("EndlessLevlelConfig has no endless level 42"), 1);
  EXPECT_EQ(state()->LevelMode, E_LevelMode::Endless);
  // No boss level can be found by index.
  EXPECT_THROW(Game::StartBossLevel(1, 9), std::out_of_range);
  EXPECT_EQ(state()->LevelMode, E_LevelMode::Boss);
  Settle();
  EXPECT_EQ(Engine::SceneManager::sceneCount(), 1);  // the game scene alone
  EXPECT_EQ(listener.count, 0);
}

TEST_F(LevelOpsTest, ALevelWhoseSceneTheBuildLacksFailsQuietlyAndTheQueueGoesOn) {
  Start();  // the scratch build list holds only the first two levels of the table
  TestSupport::LogCapture log;
  bool called = false;
  // Index 69 is in the level table as Level_70 but its scene is not in the build list, so the
  // failure comes from the load and not from the lookup. The callback is then dropped.
  Game::StartLevel(69, [&] { called = true; });
  Settle();
  EXPECT_FALSE(called);
  EXPECT_EQ(log.Count("场景:Level_70加载失败"), 1);
  EXPECT_FALSE(ui()->IsActionPanel<UIPanel_Battle>());
  EXPECT_EQ(state()->GameState, E_GameState::GameState_Ready);
  // The test level of the build loads through the same queue afterwards.
  bool loaded = false;
  // A failed load must not block the queue, so a scene that does exist is sent through it next.
  scenes()->LoadSceneAsync(
      "TestLevel", Engine::LoadSceneMode::Additive, [&] { loaded = true; }, true);
  Settle();
  EXPECT_TRUE(loaded);
  EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "TestLevel");
}

}  // namespace
