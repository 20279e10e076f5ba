#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Named drawing layers, back to front; within one, sorting orders decide. The list is
// "Background", "Default", "Foreground" until the game sets its own.
class SortingLayer {
 public:
  static void SetLayers(std::vector<std::string> backToFront);
  static const std::vector<std::string>& layers();
  // The position of a layer in the list; an unknown name counts as "Default" (with
  // one warning per name).
  static int Order(std::string_view name);
};

}  // namespace Engine
