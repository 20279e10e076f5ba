#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEventSystem.h"
#include "screens/menu/MenuFixture.h"
#include "ui/UINavigation.h"

namespace SelectTests {

// The real game as a returning player, played through its screens: taps are pointer
// presses at the middle of a button, found by the UI event system's own hit test.
class SelectTest : public MenuTests::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    wasDebugBuild_ = Engine::Application::isDebugBuild();
    Engine::Application::SetDebugBuild(false);
  }
  void TearDown() override {
    Engine::Application::SetDebugBuild(wasDebugBuild_);
    MenuTest::TearDown();
  }
  // A short level table: `count` levels named Level_01.., with their stand-in scenes.
  void WithLevels(int count, int maxMascots = 5) {
    std::string rows;
    std::vector<std::string> scenes;
    for (int i = 0; i < count; ++i) {
      char name[24];
      std::snprintf(name, sizeof name, "Level_%02d", i + 1);
      scenes.emplace_back(name);
      rows += std::string(i ? ",\n" : "") + R"({"LevelID": )" + std::to_string(i) +
              R"(, "BgImgPath": "Sprites/Levels/LevelBg_01", "GameImgPath": "", "LevelRankingList": [1, 2, 3, 4, 5], "RankingPlayerFlag": [0, 1, 2, 3, 4], "LevelName": ")" +
              name + R"(", "DeductBloodEverySecond": 2, "LevelCurrentMascotCount": 0, "LevelMaxMascotCount": )" +
              std::to_string(maxMascots) + "}";
    }
    WriteFile("assets/Config/Json/LevelConfig.json", "{\"LevelInfos\": [" + rows + "]}");
    WithLevelScenes(scenes);
  }
  // Presses and releases the pointer over the middle of `target`, a frame each.
  static void Click(const Engine::Component* target, int pointer = 0) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->gameObject()->activeInHierarchy()) << target->gameObject()->name() << " is hidden";
    const Engine::RectTransform* rect = Engine::AsRect(target->transform());
    ASSERT_NE(rect, nullptr);
    Engine::UIEventSystem::Get().UpdateCanvases();
    const Engine::Rect r = rect->worldRect();
    const Engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
    Engine::Input::QueuePointerDown(pointer, at);
    Frames(1);
    Engine::Input::QueuePointerUp(pointer, at);
    Frames(1);
  }
  static void PressPad(Engine::ControllerButton button) {
    Engine::Input::QueueControllerButton(button, true);
    Frames(1);
    Engine::Input::QueueControllerButton(button, false);
    Frames(1);
  }
  // The button the keys would press now, or null.
  static Engine::Selectable* Highlighted() {
    GameCore::UINavigation* nav = GameCore::UINavigation::Top();
    return nav ? nav->Current() : nullptr;
  }
  static std::string HighlightedName() {
    Engine::Selectable* s = Highlighted();
    return s ? s->gameObject()->name() : "";
  }
  // Presses `key` until the highlight is on an object named `name` (at most `tries`).
  static bool MoveTo(Engine::KeyCode key, const std::string& name, int tries = 8) {
    for (int i = 0; i < tries && HighlightedName() != name; ++i) PressKey(key);
    return HighlightedName() == name;
  }
  void Relaunch() {
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
    Engine::Runtime::Reset();
    Launch("Game", (scratch() / "assets").string());
    for (int i = 0; i < 10 && !(GameCore::Game::IsReady() && ui() && ui()->IsActionPanel<GameCode::UIPanel_Main>()); ++i)
      Frames(1);
  }

 private:
  bool wasDebugBuild_ = false;
};

}  // namespace SelectTests
