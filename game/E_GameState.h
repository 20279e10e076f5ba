/*
 * States that GameManager holds; GameState_Ready is its starting value.
 */
#pragma once

namespace GameCode {

enum class E_GameState : int {
  GameState_Ready = 0,
  GameState_Battle = 1,
  GameState_Fail = 2,
  GameState_Succee = 3,
  GameState_Guid = 4,
};

}  // namespace GameCode
