#pragma once

namespace GameCode {

// Interface sounds; the member name is the clip's name under "Audio/".
enum class AudioClipType { Button = 0, GetAward = 1, Error = 2 };

inline const char* AudioClipTypeName(AudioClipType type) {
  switch (type) {
    case AudioClipType::GetAward: return "GetAward";
    case AudioClipType::Error: return "Error";
    default: return "Button";
  }
}

}  // namespace GameCode
