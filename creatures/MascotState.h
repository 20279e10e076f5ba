/*
 * Names the four mascot behaviours: rest, stun, flight and death.
 */
#pragma once

namespace GameCode {

enum class MascotState { Idle = 0, Hit = 1, Flee = 2, Death = 3 };

}  // namespace GameCode
