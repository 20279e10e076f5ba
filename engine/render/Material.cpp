/*
 * Builds a Material from a JSON file and answers lookups on its named floats and its colour
 * gradient. Load is registered with Resources as the loader for this type; it checks each section
 * it finds, and one bad value rejects the whole file with a logged error. Sections and fields that
 * are left out keep their defaults.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace Engine {

namespace {

// Runs during static initialisation, for its side effect; the value itself only gives the call a
// place to happen.
const bool kLoaderRegistered = [] {
  Resources::RegisterLoader<Material>(&Material::Load);
  return true;
}();

// A missing key counts as success and leaves `out` alone; false means the key is there but
// unusable.
bool ReadColor(const nlohmann::json& j, const char* key, Color& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  return it->is_string() && Color::FromHex(it->get<std::string>().c_str(), out);
}

// Same contract as ReadColor. A fraction read into an integer field is cut off, so 2.7 becomes 2.
template <class T>
bool ReadNumber(const nlohmann::json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number() || !std::isfinite(it->get<double>())) return false;
  out = it->get<T>();
  return true;
}

}  // namespace

// An unknown name reads as 0 and is not added to the map.
float Material::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& name, float value) { floats_[name] = value; }

// Needs the stops in rising order of `at`, as Load leaves them. Positions outside the stops take
// the nearest end's colour. Between stops at 0.2 and 0.6, position 0.3 blends a quarter of the
// way: 0.1 / 0.4.
Color Material::GradientAt(float at) const {
  if (gradient.empty()) return Color::black();
  if (at <= gradient.front().at) return gradient.front().color;
  for (size_t i = 1; i < gradient.size(); ++i)
    if (at <= gradient[i].at) {
      const ColorStop& a = gradient[i - 1];
      const ColorStop& b = gradient[i];
      const float span = b.at - a.at;
      return span > 0 ? Color::Lerp(a.color, b.color, (at - a.at) / span) : b.color;
    }
  return gradient.back().color;
}

std::unique_ptr<Asset> Material::Load(const std::string& path) {
  const nlohmann::json* file = Resources::LoadJson(path);
  if (!file) return nullptr;  // missing, or broken JSON (already logged)
  auto fail = [&path](const std::string& why) -> std::unique_ptr<Asset> {
    Debug::LogError("Material \"" + path + "\": " + why);
    return nullptr;
  };
  if (!file->is_object()) return fail("not a JSON object");
  // Owned locally until the end, so a failure part way frees it and no half-filled material gets
  // out.
  auto material = std::make_unique<Material>();
  if (auto it = file->find("shader"); it != file->end()) {
    if (!it->is_string()) return fail("\"shader\" is not a text");
    material->shader = it->get<std::string>();
  }
  if (auto it = file->find("floats"); it != file->end()) {
    if (!it->is_object()) return fail("\"floats\" is not an object of numbers");
    for (auto& [name, value] : it->items()) {
      if (!value.is_number() || !std::isfinite(value.get<double>())) return fail("float \"" + name + "\" is not a number");
      material->floats_[name] = value.get<float>();
    }
  }
  if (auto it = file->find("gradient"); it != file->end()) {
    if (!it->is_array()) return fail("\"gradient\" is not a list");
    for (const nlohmann::json& stop : *it) {
      ColorStop s;
      if (!stop.is_object() || !ReadNumber(stop, "at", s.at) || !ReadColor(stop, "color", s.color))
        return fail("a gradient stop needs a number \"at\" and a colour \"#RRGGBB\"");
      material->gradient.push_back(s);
    }
    // Stable, because two stops may share a position to make a hard edge: the one written first
    // ends the blend below it and the one written last starts the blend above.
    std::stable_sort(material->gradient.begin(), material->gradient.end(),
                     [](const ColorStop& a, const ColorStop& b) { return a.at < b.at; });
  }
  if (auto it = file->find("features"); it != file->end()) {
    if (!it->is_array()) return fail("\"features\" is not a list");
    for (const nlohmann::json& f : *it) {
      SkyFeature s;
      if (!f.is_object() || !f.contains("kind") || !f["kind"].is_string()) return fail("a feature needs a \"kind\"");
      s.kind = f["kind"].get<std::string>();
      // Stops at the first bad field, so the error names the feature's kind but not the field.
      const bool ok = ReadNumber(f, "angle", s.angle) && ReadNumber(f, "height", s.height) &&
                      ReadNumber(f, "size", s.size) && ReadNumber(f, "width", s.width) &&
                      ReadNumber(f, "glowSize", s.glowSize) && ReadNumber(f, "count", s.count) &&
                      ReadNumber(f, "waves", s.waves) && ReadNumber(f, "seed", s.seed) &&
                      ReadColor(f, "color", s.color) && ReadColor(f, "glow", s.glow);
      if (!ok) return fail("feature \"" + s.kind + "\" has a value of the wrong kind");
      // Out-of-range counts are pulled in rather than refused: 1000 becomes 400 and -5 becomes 0.
      s.count = std::clamp(s.count, 0, 400);
      material->features.push_back(s);
    }
  }
  return material;
}

}  // namespace Engine
