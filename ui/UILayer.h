#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace GameCore {

// The five layer nodes panels are placed under; later layers draw on top.
enum class UILayer : std::int32_t {
  Low = 0,
  Middle = 1,
  High = 2,
  Effect = 3,
  Mask = 4,
};

inline constexpr int UILayerCount = 5;

// The member's name, as the panel configuration and the layer nodes spell it.
inline const char* UILayerName(UILayer layer) {
  switch (layer) {
    case UILayer::Low:
      return "Low";
    case UILayer::Middle:
      return "Middle";
    case UILayer::High:
      return "High";
    case UILayer::Effect:
      return "Effect";
    case UILayer::Mask:
      return "Mask";
  }
  return "";
}

// Exact spelling only; anything else is no layer.
inline std::optional<UILayer> ParseUILayer(std::string_view name) {
  for (int i = 0; i < UILayerCount; ++i) {
    auto layer = static_cast<UILayer>(i);
    if (name == UILayerName(layer)) return layer;
  }
  return std::nullopt;
}

}  // namespace GameCore
