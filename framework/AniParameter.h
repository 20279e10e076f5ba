#pragma once
#include <string>

namespace GameCore {

// The animator parameters the creatures and props drive, named once so a typo cannot
// split one parameter into two. The engine's animator keys its parameters by name.
struct AniParameter {
  static inline const std::string Hit = "Hit";
  static inline const std::string Flee = "Flee";
  static inline const std::string Laugh = "Laugh";
  static inline const std::string Death = "Death";
  static inline const std::string Die = "Die";
  static inline const std::string Open = "Open";
};

}  // namespace GameCore
