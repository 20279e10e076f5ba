#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "framework/EventSystem.h"
#include "framework/IEnumeratorManager.h"
#include "game/Game.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "support/GameHarness.h"

using namespace GameCore;

namespace {

using StartupTest = TestSupport::GameTest;

TEST_F(StartupTest, TheBootSceneHandsOverToTheGameSceneWhichFillsTheLocator) {
  SkipFirstRun();  // a first run goes on into the first level
  Launch();
  EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Boot");
  Frames(60);  // the boot scene holds the game scene back for the app-open protection time
  ASSERT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Game");
  ASSERT_TRUE(Game::IsReady());
  EXPECT_NE(Game::EventSystem(), nullptr);
  EXPECT_NE(Game::GameManager(), nullptr);
  EXPECT_NE(Game::IEManager(), nullptr);
  ASSERT_NE(Game::GameData(), nullptr);
  EXPECT_EQ(Game::GameData()->RankingPlayerFlag.size(), 8u);
  // The root is named exactly like its template and outlives level scenes.
  Engine::GameObject* root = Engine::GameObject::Find("Game");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->scene()->name(), "DontDestroyOnLoad");
  // The template's own IEnumeratorManager is the one the start-up initialised.
  EXPECT_EQ(Game::IEManager(), IEnumeratorManager::Existing());
  EXPECT_TRUE(Game::IEManager()->IsInitial());
  EXPECT_EQ(Game::GameManager()->GameState, GameCode::E_GameState::GameState_Ready);
  EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
}

TEST_F(StartupTest, MissingManagersAreMadeAsChildrenNamedAfterTheirType) {
  // A template without the bus and the game state: both are created on demand.
  WriteFile("assets/Game.json", R"({"name": "Game", "components": [{"type": "GameCore.Game"}], "children": []})");
  WriteFile("assets/Scenes/BuildSettings.json", R"({"scenes": ["Scenes/Game"]})");
  WriteFile("assets/Scenes/Game.json", R"({"objects": [{"name": "Init", "components": [{"type": "GameCode.Init"}]}]})");
  WriteFile("assets/Config/GameData.json", R"({"type": "GameCore.GameData", "fields": {}})");
  std::filesystem::copy(std::filesystem::path(TUMBLEROAD_SOURCE_ASSETS) / "Config/Json", scratch() / "assets/Config/Json");
  Launch("", (scratch() / "assets").string());
  Frames(3);
  ASSERT_TRUE(Game::IsReady());
  Engine::GameObject* root = Engine::GameObject::Find("Game");
  ASSERT_NE(root, nullptr);
  for (const char* name : {"EventSystem", "GameManager", "IEnumeratorManager"}) {
    Engine::GameObject* child = root->FindChild(name);
    ASSERT_NE(child, nullptr) << name;
  }
  EXPECT_EQ(Game::EventSystem()->gameObject()->transform()->parent(), root->transform());
}

TEST_F(StartupTest, TwoRunsOfTheSameFramesGiveTheSameState) {
  Launch();
  Frames(120);
  auto first = GameApp::Summary(120);
  GameApp::Stop();
  GameCore::GameTestAccess::Clear();
  std::filesystem::remove_all(dataDir());  // a first run again
  Launch();
  Frames(120);
  auto second = GameApp::Summary(120);
  EXPECT_EQ(first, second);
  // A first run is in the first level by then.
  EXPECT_EQ(first["scene"], "Level_01");
}

}  // namespace
