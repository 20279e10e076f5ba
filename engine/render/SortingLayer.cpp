/*
 * Holds one program-wide list of layer names and turns a name into its index, the first match
 * winning if a name is repeated.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <set>

#include "engine/core/Debug.h"

namespace Engine {

namespace {
std::vector<std::string>& list() {
  static std::vector<std::string> l{"Background", "Default", "Foreground"};
  return l;
}
std::set<std::string, std::less<>>& warned() {
  static std::set<std::string, std::less<>> w;
  return w;
}
}  // namespace

void SortingLayer::SetLayers(std::vector<std::string> backToFront) {
  // Order falls back to "Default" by calling itself, so without this entry it would recurse
  // without end.
  if (std::find(backToFront.begin(), backToFront.end(), "Default") == backToFront.end())
    backToFront.insert(backToFront.begin(), "Default");
  list() = std::move(backToFront);
  // A new list gives unknown names a fresh warning.
  warned().clear();
}

const std::vector<std::string>& SortingLayer::layers() { return list(); }

int SortingLayer::Order(std::string_view name) {
  const auto& l = list();
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == name) return static_cast<int>(i);
  // An empty name falls back silently.
  if (!name.empty() && warned().insert(std::string(name)).second)
    Debug::LogWarning("Unknown sorting layer \"" + std::string(name) + "\"; drawing it as \"Default\"");
  return Order("Default");
}

}  // namespace Engine
