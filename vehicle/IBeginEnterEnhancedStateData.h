#pragma once

namespace GameCode {

// Marker of a stunt's charge progress.
struct IBeginEnterEnhancedStateData {
  virtual ~IBeginEnterEnhancedStateData() = default;
};

}  // namespace GameCode
