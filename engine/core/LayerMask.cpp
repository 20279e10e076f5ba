/*
 * Keeps one process-wide table of 32 layer names and turns names into indices and bit masks
 * through it.
 */
#include "engine/core/LayerMask.h"

#include <array>

namespace Engine {

namespace {
std::array<std::string, 32>& names() {
  static std::array<std::string, 32> n = [] {
    std::array<std::string, 32> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
  }();
  return n;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  auto& n = names();
  // Unnamed slots hold an empty string and are skipped, so an empty name gives -1; of duplicate
  // names the lowest index wins.
  for (int i = 0; i < 32; ++i)
    if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return names()[static_cast<size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> list) {
  unsigned int bits = 0;
  for (auto name : list) {
    int layer = NameToLayer(name);
    // Unknown names add no bit; with the starting names, "Water" and "UI" give 0x10 | 0x20 = 0x30.
    if (layer >= 0) bits |= 1u << layer;
  }
  return LayerMask(bits);
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace Engine
