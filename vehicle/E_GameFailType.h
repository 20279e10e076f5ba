#pragma once
#include <cstdint>

namespace GameCode {

// Why a level failed; handed to the level's failure.
enum class E_GameFailType : std::int32_t {
  GameFail_TimeEnd = 0,       // the level timer ran out
  GameFail_Hp_Zero = 1,       // HP gone by crashes, hazards or the drain
  GameFail_Boss_Hp_Zero = 2,  // HP gone by the boss's attacks
};

inline const char* ToString(E_GameFailType type) {
  switch (type) {
    case E_GameFailType::GameFail_TimeEnd: return "GameFail_TimeEnd";
    case E_GameFailType::GameFail_Hp_Zero: return "GameFail_Hp_Zero";
    case E_GameFailType::GameFail_Boss_Hp_Zero: return "GameFail_Boss_Hp_Zero";
  }
  return "";
}

}  // namespace GameCode
