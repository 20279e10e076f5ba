#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/TrackBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/GameSceneManager.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "level/LevelController.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UIPanel_Main.h"
#include "support/GameHarness.h"
#include "ui/GameUIManager.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarHarmController.h"
#include "vehicle/PlayerManager.h"

namespace ScreenTests {

// The real game as a returning player, playing a level of the first chapter.
class LevelTest : public TestSupport::GameTest {
 public:
  // Window pixels of a UI object's centre, for pointer scripts.
  static Engine::Vector2 ScreenPoint(Engine::Component& c) {
    return Engine::RectTransformUtility::WorldToScreenPoint(dynamic_cast<Engine::RectTransform*>(c.transform()));
  }

 protected:
  // Starts level `level` (0 is Level_01) from the game scene and waits for the HUD.
  void StartLevel(int level = 0) {
    SkipFirstRun();
    Launch("Game");
    for (int i = 0; i < 20 && !GameCore::Game::IsReady(); ++i) Frames(1);
    ASSERT_TRUE(GameCore::Game::IsReady());
    // As the menu's Play does: the menu goes, the level comes.
    if (ui()->IsActionPanel<GameCode::UIPanel_Main>()) ui()->ClosePanel<GameCode::UIPanel_Main>();
    GameCore::Game::StartLevel(level);
    for (int i = 0; i < 240 && !(Car() && ui()->IsActionPanel<GameCode::UIPanel_Battle>()); ++i) Frames(1);
    ASSERT_NE(Car(), nullptr);
    ASSERT_TRUE(ui()->IsActionPanel<GameCode::UIPanel_Battle>());
  }
  static GameCore::GameUIManager* ui() { return GameCore::Game::UIManager(); }
  static GameCode::UIPanel_Battle* hud() { return ui()->GetPanel<GameCode::UIPanel_Battle>(); }
  static GameCode::LevelController* level() { return GameCode::LevelController::Instance(); }
  static GameCode::PlayerCarController* Car() {
    GameCode::PlayerManager* players = GameCore::Game::PlayerManager();
    return players ? players->CurPlayerCar() : nullptr;
  }
  static float CarX() { return Car()->transform()->position().x; }
  static float Hp() { return Car()->HarmController()->CurHp(); }
  static GameCode::E_GameState State() { return GameCore::Game::GameManager()->GameState; }

  // Moves the whole car (body and wheels) so its body stands at x, a little above y.
  static void PlaceCar(float x, float y) {
    GameCode::PlayerCarController* car = Car();
    const Engine::Vector2 from = car->RB()->position();
    const Engine::Vector2 delta{x - from.x, y - from.y};
    for (Engine::Rigidbody2D* body : car->gameObject()->GetComponentsInChildren<Engine::Rigidbody2D>()) {
      body->SetPosition(body->position() + delta);
      body->SetVelocity({0, 0});
      body->SetAngularVelocity(0);
    }
  }
  // Lets the built-in driver hold the pedals, through the keys a player presses, until
  // `done` or `frames` have passed.
  template <class Done>
  bool DriveUntil(Done done, int frames) {
    TrackBot bot;
    PedalFrame held;
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      PedalFrame want = Car() ? bot.Decide(*Car(), false) : PedalFrame{};
      if (want.accelerator != held.accelerator) Engine::Input::QueueKey(Engine::KeyCode::D, want.accelerator);
      if (want.brake != held.brake) Engine::Input::QueueKey(Engine::KeyCode::A, want.brake);
      held = want;
      Frames(1);
    }
    Engine::Input::QueueKey(Engine::KeyCode::D, false);
    Engine::Input::QueueKey(Engine::KeyCode::A, false);
    return done();
  }
};

}  // namespace ScreenTests
