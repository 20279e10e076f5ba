#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The project's 32 layers by name, and masks over them.
class LayerMask {
 public:
  LayerMask() = default;
  constexpr explicit LayerMask(unsigned int bits) : value_(bits) {}
  unsigned int value() const { return value_; }
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value_ >> layer) & 1u; }

  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  // Names a layer; the game's project settings do this at start-up.
  static void SetLayerName(int layer, std::string name);

  static constexpr unsigned int kEverything = 0xFFFFFFFFu;

 private:
  unsigned int value_ = kEverything;
};

}  // namespace Engine
