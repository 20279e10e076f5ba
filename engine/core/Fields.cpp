#include "engine/core/Fields.h"

#include "engine/core/Debug.h"

namespace Engine {

void Fields::Warn(const std::string& key, const char* what) {
  Debug::LogWarning(context_.Source() + ": field \"" + key + "\" ignored (" + what + ")");
}

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& v, FieldContext&) {
  if (j.is_string()) {
    if (!Color::FromHex(j.get<std::string>().c_str(), v)) throw std::runtime_error("not a #RRGGBB colour");
    return;
  }
  v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.size() > 3 ? j.at(3).get<float>() : 1.0f};
}

void FieldCodec<Color>::Write(nlohmann::json& j, const Color& v, FieldContext&) { j = {v.r, v.g, v.b, v.a}; }

}  // namespace Engine
