#pragma once
#include "engine/core/Behaviour.h"
#include "game/E_GameState.h"
#include "game/E_LevelMode.h"

// What the game is doing now and which kind of level runs; the play code checks it
// before acting.
class GameManager : public Engine::Behaviour {
 public:
  GameCode::E_GameState GameState = GameCode::E_GameState::GameState_Ready;
  GameCode::E_LevelMode LevelMode = GameCode::E_LevelMode::None;

  void Start() override;
  void LoadLevel() {}
  void Describe(Engine::Fields& fields) override;
};
