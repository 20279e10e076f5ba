#pragma once
#include <cstdint>

namespace GameCode {

// Which first-run guide step a panel is.
enum class GuidType : std::int32_t {
  MainMenu = 0,
  Accelerator = 1,
  Brake = 2,
  HPDeduction = 3,
  Mascot = 4,
  Upgrade = 5,
  FlipForward = 6,
  FlipBack = 7,
  Length = 8,  // the count
};

// The member's name, for logs and the runner's outcome line.
inline const char* ToString(GuidType type) {
  switch (type) {
    case GuidType::MainMenu: return "MainMenu";
    case GuidType::Accelerator: return "Accelerator";
    case GuidType::Brake: return "Brake";
    case GuidType::HPDeduction: return "HPDeduction";
    case GuidType::Mascot: return "Mascot";
    case GuidType::Upgrade: return "Upgrade";
    case GuidType::FlipForward: return "FlipForward";
    case GuidType::FlipBack: return "FlipBack";
    case GuidType::Length: break;
  }
  return "";
}

}  // namespace GameCode
