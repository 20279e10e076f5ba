#pragma once

namespace GameCode {

// Marker of what a fired stunt does.
struct IEnterEnhancedStateData {
  virtual ~IEnterEnhancedStateData() = default;
};

}  // namespace GameCode
