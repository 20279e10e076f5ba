#pragma once
#include <cstdint>
#include <string>

namespace GameCode {

// How the car touches the world, classified every frame.
enum class CarState : std::int32_t {
  Default = 0,            // both wheels on the ground
  SingleWheel_Front = 1,  // riding on the front wheel
  SingleWheel_Back = 2,   // riding on the back wheel
  FloatAir = 3,           // flying, no turn pedal held
  Unusual = 4,            // the body touches something and no wheel is down
  Overturn = 5,           // flying while a pedal turns the car
  Enhanced = 6,           // a fired stunt runs
};

inline const char* ToString(CarState state) {
  switch (state) {
    case CarState::Default: return "Default";
    case CarState::SingleWheel_Front: return "SingleWheel_Front";
    case CarState::SingleWheel_Back: return "SingleWheel_Back";
    case CarState::FloatAir: return "FloatAir";
    case CarState::Unusual: return "Unusual";
    case CarState::Overturn: return "Overturn";
    case CarState::Enhanced: return "Enhanced";
  }
  return "Unknown";
}

}  // namespace GameCode
