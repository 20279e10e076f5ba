#pragma once
#include <cstdint>

namespace GameCode {

// The stunt of the Enhanced state and of the stunt events.
enum class EnhancedState : std::int32_t {
  None = 0,
  Jet = 1,
  Nitrogen = 2,
};

inline const char* ToString(EnhancedState state) {
  switch (state) {
    case EnhancedState::None: return "None";
    case EnhancedState::Jet: return "Jet";
    case EnhancedState::Nitrogen: return "Nitrogen";
  }
  return "Unknown";
}

}  // namespace GameCode
