/*
 * Kinds of visual effect; EffectManager keeps at most one pool for each.
 */
#pragma once

namespace GameCode {

enum class EffectMode { Clash = 0, KillMascot = 1, SupperStart = 2, GameComplete = 3 };

}  // namespace GameCode
