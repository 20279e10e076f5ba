#pragma once

namespace GameCode {

// Tag names of the engine project the ad package relies on.
struct Tags {
  static constexpr const char* MainCamera = "MainCamera";
};

}  // namespace GameCode
