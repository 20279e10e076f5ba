#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/EventSystem.h"
#include "game/Game.h"
#include "support/GameHarness.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarHarmController.h"
#include "vehicle/PlayerCarInfo.h"
#include "vehicle/PlayerCarStateController.h"
#include "vehicle/PlayerCarStuntController.h"
#include "vehicle/PlayerManager.h"
#include "vehicle/TestTrackController.h"

namespace TestSupport {

// The test track, run headless in this process, with the pedals on the keyboard.
class TrackTest : public GameTest {
 protected:
  // Loads the track and runs until its car stands on the ground. `spawnX` moves the
  // spawn point along the track first; `carID` picks a car other than the selected one.
  void StartTrack(float spawnX = 0, int carID = -1, float spawnY = 0.75f, int settleFrames = 40) {
    Launch("TestTrack");
    Engine::GameObject* spawn = Engine::GameObject::Find("SpawnPoint");
    ASSERT_NE(spawn, nullptr);
    spawn->transform()->SetPosition({spawnX, spawnY, 0});
    if (carID >= 0) Track()->carID = carID;
    for (int i = 0; i < 10 && !Car(); ++i) Frames(1);
    ASSERT_NE(Car(), nullptr);
    // Let it settle on its wheels.
    Frames(settleFrames);
  }

  // A car high above the track that neither falls nor touches anything, whose contact
  // flags, angle and speed the test sets itself.
  void StartHeldCar(int carID = -1) {
    StartTrack(40, carID, 40, 0);
    for (Engine::Rigidbody2D* rb : Car()->gameObject()->GetComponentsInChildren<Engine::Rigidbody2D>()) {
      rb->SetSimulated(false);
      rb->SetInterpolation(Engine::RigidbodyInterpolation2D::None);
      rb->SetVelocity({0, 0});
    }
    Touch(false, false);
    Frames(2);
  }
  // Sets the five contact flags as the relays would.
  void Touch(bool front, bool back, bool head = false, bool top = false, bool tail = false) {
    Attitude().ForwardWheelIsGround(front);
    Attitude().BackWheelIsGround(back);
    Attitude().CarHeadIsCollider(head);
    Attitude().CarTopIsCollider(top);
    Attitude().CarTailIsCollider(tail);
  }
  void SetAngle(float degrees) { Body().SetRotation(degrees); }
  // The turn events that no HUD control raises: they turn the car in the air.
  static void UpTurn(bool held) {
    GameCore::Game::EventSystem()->InvokeEvent(held ? "UIPanel_Battle_OnClick_Stay_UpTurn"
                                                    : "UIPanel_Battle_OnClick_Up_UpTurn");
  }
  GameCode::TestTrackController* Track() {
    Engine::GameObject* go = Engine::GameObject::Find("TestTrack");
    return go ? go->GetComponent<GameCode::TestTrackController>() : nullptr;
  }
  GameCode::PlayerCarController* Car() {
    GameCode::PlayerManager* manager = GameCore::Game::PlayerManager();
    return manager ? manager->CurPlayerCar() : nullptr;
  }
  GameCode::PlayerCarStateController& Attitude() { return *Car()->CarState(); }
  GameCode::PlayerCarStuntController& Stunt() { return *Car()->StuntController(); }
  GameCode::PlayerCarHarmController& Harm() { return *Car()->HarmController(); }
  const GameCode::PlayerCarInfo& Info() { return *Car()->CarInfo(); }
  Engine::Rigidbody2D& Body() { return *Car()->RB(); }
  float X() { return Car()->transform()->position().x; }
  // Nose-up positive, in (-180, 180].
  float Pitch() {
    float a = Car()->BodyAngle();
    return a > 180 ? a - 360 : a;
  }

  // The pedal keys take effect from the next frame on.
  static void Accelerator(bool down) { Engine::Input::QueueKey(Engine::KeyCode::D, down); }
  static void BrakePedal(bool down) { Engine::Input::QueueKey(Engine::KeyCode::A, down); }

  // Runs frames until `done` holds, at most `limit`; returns whether it held.
  bool RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
};

}  // namespace TestSupport
