/*
 * The parts of field reading and writing that need no template: the tape constructor, the context
 * for plain values, the warning for refused fields and the file form of colours.
 */
#include "engine/core/Fields.h"

#include "engine/core/Debug.h"

namespace Engine {

namespace {
const nlohmann::json& NoValues() {
  static const nlohmann::json none = nlohmann::json::object();
  return none;
}
// Plain values are written without a context.
class NoFieldContext final : public FieldContext {
 public:
  void DeferReference(std::string, std::function<void(GameObject*)>) override {}
  nlohmann::json NameReference(const Object*) override { return nullptr; }
  std::string Source() const override { return "a copy"; }
};
}  // namespace

Fields::Fields(Mode mode, FieldTape& tape, FieldContext& context)
    : mode_(mode), in_(&NoValues()), out_(nullptr), tape_(&tape), context_(context) {}

FieldContext& FieldTape::NoContext() {
  static NoFieldContext context;
  return context;
}

void Fields::Warn(const std::string& key, const char* what) {
  Debug::LogWarning(context_.Source() + ": field \"" + key + "\" ignored (" + what + ")");
}

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& v, FieldContext&) {
  if (j.is_string()) {
    if (!Color::FromHex(j.get<std::string>().c_str(), v)) throw std::runtime_error("not a #RRGGBB colour");
    return;
  }
  // A list shorter than three throws before v is assigned, so the old colour stays; a missing
  // alpha means opaque.
  v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.size() > 3 ? j.at(3).get<float>() : 1.0f};
}

void FieldCodec<Color>::Write(nlohmann::json& j, const Color& v, FieldContext&) { j = {v.r, v.g, v.b, v.a}; }

}  // namespace Engine
