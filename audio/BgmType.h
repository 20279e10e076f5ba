#pragma once

namespace GameCode {

// The member name is the clip's name under "Audio/".
enum class BgmType { MainBGM = 0, LevelBGM = 1 };

inline const char* BgmTypeName(BgmType type) { return type == BgmType::LevelBGM ? "LevelBGM" : "MainBGM"; }

}  // namespace GameCode
