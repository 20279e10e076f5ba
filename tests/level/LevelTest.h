#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/Init.h"
#include "level/CameraController.h"
#include "level/LevelController.h"
#include "level/LevelManager.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UIPanel_EnelessSettle.h"
#include "screens/UIPanel_GameFail.h"
#include "screens/UIPanel_GameSucceeded.h"
#include "support/GameHarness.h"
#include "ui/GameUIManager.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarHarmController.h"
#include "vehicle/PlayerManager.h"

namespace TestSupport {

// A level of the first chapter, played headless from the boot scene through the game's
// own start operation, with the pedals on the keyboard.
class LevelTest : public GameTest {
 protected:
  void TearDown() override {
    GameCode::Init::SetEnterOverride({});
    GameTest::TearDown();
  }
  // Boots the game into level `id` (0 is Level_01) and runs until the battle is on, as a
  // player who has finished the tutorial.
  void PlayLevel(int id) {
    SkipFirstRun();
    GameCode::Init::SetEnterOverride([id] { GameCore::Game::StartLevel(id); });
    Launch();
    ASSERT_TRUE(RunUntil([&] { return Level() && Car() && InBattle(); }, 600)) << "the level never started";
    // The car settles on its wheels.
    Frames(30);
  }

  static GameCode::LevelController* Level() { return GameCode::LevelController::Instance(); }
  static GameCode::PlayerCarController* Car() {
    GameCode::LevelController* level = Level();
    return level ? level->PlayerCar() : nullptr;
  }
  static GameCode::PlayerCarHarmController& Harm() { return *Car()->HarmController(); }
  static ::GameManager& State() { return *GameCore::Game::GameManager(); }
  static bool InBattle() {
    ::GameManager* manager = GameCore::Game::GameManager();
    return manager && manager->GameState == GameCode::E_GameState::GameState_Battle;
  }
  static GameCore::GameUIManager& UI() { return *GameCore::Game::UIManager(); }
  template <class T>
  static bool IsOpen() {
    return UI().IsActionPanel<T>();
  }
  static float FinishX() { return Level()->Terminus()->position().x; }
  static float CarX() { return Car()->transform()->position().x; }

  // Moves the whole car (body and wheels) so that its body stands at (x, y), moving at
  // `speed` to the right.
  static void PutCarAt(float x, float y, float speed = 0) {
    Engine::Rigidbody2D* body = Car()->RB();
    const Engine::Vector2 shift = Engine::Vector2{x, y} - body->position();
    for (Engine::Rigidbody2D* rb : Car()->gameObject()->GetComponentsInChildren<Engine::Rigidbody2D>()) {
      rb->SetPosition(rb->position() + shift);
      rb->SetVelocity({speed, 0});
      rb->SetAngularVelocity(0);
    }
  }
  // Puts the car on the flat run-in `before` units before the finish line, and holds the
  // accelerator until it crosses; false if it never does.
  bool DriveOverTheLine(float before = 6) {
    PutCarAt(FinishX() - before, 1.2f);
    Frames(20);
    Accelerator(true);
    return RunUntil([&] { return Level()->IsSucceeding(); }, 600);
  }

  static void Accelerator(bool down) { Engine::Input::QueueKey(Engine::KeyCode::D, down); }

  // Runs frames until `done` holds, at most `limit`; returns whether it held.
  static bool RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // Frames run until `done` holds (at most `limit`), or -1.
  static int FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i <= limit; ++i) {
      if (done()) return i;
      Frames(1);
    }
    return -1;
  }
};

}  // namespace TestSupport
