#pragma once
#include "engine/core/Fields.h"

namespace GameCode {

// One row of the Nitrogen reward table: what a landing after FlipCount flips earns.
struct FlipReward {
  int FlipCount = 0;
  float _nitrogenTime = 0;          // seconds the fired Nitrogen lasts
  float _nitrogenRate = 0;          // driving multiplier while it lasts
  float _nitrogenAutoDisappear = 0; // seconds the charge waits to be fired
};

}  // namespace GameCode

// Rows are written in templates as objects with the field names above.
template <>
struct Engine::FieldCodec<GameCode::FlipReward> {
  static void Read(const nlohmann::json& j, GameCode::FlipReward& v, FieldContext&) {
    v.FlipCount = j.at("FlipCount").get<int>();
    v._nitrogenTime = j.value("_nitrogenTime", 0.0f);
    v._nitrogenRate = j.value("_nitrogenRate", 0.0f);
    v._nitrogenAutoDisappear = j.value("_nitrogenAutoDisappear", 0.0f);
  }
  static void Write(nlohmann::json& j, const GameCode::FlipReward& v, FieldContext&) {
    j = {{"FlipCount", v.FlipCount},
         {"_nitrogenTime", v._nitrogenTime},
         {"_nitrogenRate", v._nitrogenRate},
         {"_nitrogenAutoDisappear", v._nitrogenAutoDisappear}};
  }
};
