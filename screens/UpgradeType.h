#pragma once

namespace GameCode {

// The four parts of a car that the garage upgrades.
enum class UpgradeType { Engine = 0, Body = 1, Hang = 2, Turbine = 3 };

}  // namespace GameCode
