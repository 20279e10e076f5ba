/*
 * Sets the state to Ready at start and exposes state and mode as named fields.
 */
#include "game/GameManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

REGISTER_COMPONENT(GameManager, "GameManager");

void GameManager::Start() { GameState = GameCode::E_GameState::GameState_Ready; }

void GameManager::Describe(Engine::Fields& fields) { fields("GameState", GameState)("LevelMode", LevelMode); }
