/*
 * Recolours the vertices of a UI mesh with a two-colour gradient. ModifyMesh passes the
 * component's fields to the static ApplyGradient, which turns each vertex's place along one axis
 * into a share t and asks GradientColor for its colour. Blending runs in byte units, so where a
 * value is rounded or floored decides the exact result. Font_Manager1 calls the same
 * ApplyGradient, so a change here alters both components.
 */
#include "framework/Font_Manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace GameCore {

REGISTER_COMPONENT(Font_Manager, "GameCore.Font_Manager");

namespace {

struct Bytes {
  float r, g, b, a;  // whole numbers 0..255
};

// std::clamp hands NaN back unchanged, so it is turned into 0 first.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// Nearest byte, halves to even.
float RoundByte(float unit) { return std::nearbyint(Clamp01(unit) * 255.0f); }

Bytes ToBytes(Engine::Color c) { return {RoundByte(c.r), RoundByte(c.g), RoundByte(c.b), RoundByte(c.a)}; }

Engine::Color FromBytes(Bytes b) { return {b.r / 255.0f, b.g / 255.0f, b.b / 255.0f, b.a / 255.0f}; }

// Byte interpolation, truncated.
Bytes LerpBytes(Bytes x, Bytes y, float t) {
  auto lerp = [t](float a, float b) { return std::floor(a + (b - a) * t); };
  return {lerp(x.r, y.r), lerp(x.g, y.g), lerp(x.b, y.b), lerp(x.a, y.a)};
}

}  // namespace

Engine::Color Font_Manager::GradientColor(Engine::Color first, Engine::Color second, float center, float t) {
  const Bytes a = ToBytes(first), b = ToBytes(second);
  if (center == 0) return FromBytes(a);
  if (center == 3) return FromBytes(b);
  // The middle itself moves with t, so the blend is not linear. Black to white with center 0.5: t
  // 0.25 gives middle 63 (63.75 floored) and u 0.5, and 31.5 rounds to 32; t 0.75 gives middle 191
  // and u 0.5, hence 223.
  const Bytes middle = LerpBytes(a, b, Clamp01(t));
  if (t < center) {
    // Blended in floats, then rounded.
    const float u = Clamp01(t / center);
    auto mix = [u](float x, float y) { return std::nearbyint(x + (y - x) * u); };
    return FromBytes({mix(a.r, middle.r), mix(a.g, middle.g), mix(a.b, middle.b), mix(a.a, middle.a)});
  }
  // With the middle at or past the top the upper part is all second colour.
  const float u = center < 1 ? Clamp01((t - center) / (1 - center)) : 1.0f;
  return FromBytes(LerpBytes(middle, b, u));
}

void Font_Manager::ApplyGradient(Engine::UIMesh& mesh, Axis axis, Engine::Color first, Engine::Color second,
                                 float center) {
  // On an empty range minmax_element returns end iterators, which must not be dereferenced.
  if (mesh.vertices.empty()) return;
  auto along = [axis](const Engine::UIVertex& v) { return axis == Axis::Vertical ? v.position.y : v.position.x; };
  auto [lo, hi] = std::minmax_element(mesh.vertices.begin(), mesh.vertices.end(),
                                      [&](const auto& p, const auto& q) { return along(p) < along(q); });
  const float low = along(*lo), span = along(*hi) - low;
  for (auto& v : mesh.vertices) {
    // A mesh with no extent along the axis gets t 0 instead of a division by zero.
    const float t = span > 0 ? (along(v) - low) / span : 0.0f;
    v.color = GradientColor(first, second, center, t);
  }
}

void Font_Manager::ModifyMesh(Engine::UIMesh& mesh) {
  ApplyGradient(mesh, Axis::Vertical, BottomColor, TopColor, center);
}

bool Font_Manager::AddMeshSignature(Engine::SignatureHash& hash) const {
  hash.AddColor(TopColor);
  hash.AddColor(BottomColor);
  hash.AddFloat(center);
  return true;
}

void Font_Manager::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("TopColor", TopColor)("BottomColor", BottomColor)("center", center);
}

}  // namespace GameCore
