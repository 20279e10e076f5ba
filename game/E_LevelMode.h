/*
 * Kinds of level; GameManager holds None until a start sets another.
 */
#pragma once

namespace GameCode {

enum class E_LevelMode : int {
  None = 0,
  Default = 1,
  Boss = 2,
  Endless = 3,
};

}  // namespace GameCode
