/*
 * Holds the panel classes that static initialisers register through Add, and answers lookups by
 * scanning the list for a name or type.
 */
#include "ui/UIPanelRegistry.h"

#include <memory>

#include "engine/core/Debug.h"
#include "framework/TypeName.h"

namespace GameCore {

namespace {

// Built on first call, so registrations made during static initialisation find it ready. Each
// Entry has its own allocation, so pointers returned by Find stay valid when the vector grows.
std::vector<std::unique_ptr<UIPanelRegistry::Entry>>& entries() {
  static std::vector<std::unique_ptr<UIPanelRegistry::Entry>> list;
  return list;
}

// "GameCode.UIPanel_Main" gives "UIPanel_Main"; a name without a point comes back whole.
std::string AfterLastPoint(const std::string& name) {
  auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace

void UIPanelRegistry::Add(std::type_index type, std::string qualifiedName, std::vector<UILayerAttribute> layers) {
  // A clash on either key keeps the earlier entry and drops the new one.
  if (Find(qualifiedName) || Find(type)) {
    Engine::Debug::LogError("The panel class " + qualifiedName + " is registered twice");
    return;
  }
  // Must be taken before qualifiedName is moved into the entry.
  std::string shortName = AfterLastPoint(qualifiedName);
  entries().push_back(
      std::make_unique<Entry>(Entry{type, std::move(qualifiedName), std::move(shortName), std::move(layers)}));
}

const UIPanelRegistry::Entry* UIPanelRegistry::Find(std::string_view qualifiedName) {
  for (auto& e : entries())
    if (e->qualifiedName == qualifiedName) return e.get();
  return nullptr;
}

const UIPanelRegistry::Entry* UIPanelRegistry::Find(std::type_index type) {
  for (auto& e : entries())
    if (e->type == type) return e.get();
  return nullptr;
}

std::string UIPanelRegistry::NameOf(std::type_index type) {
  if (const Entry* e = Find(type)) return e->qualifiedName;
  return FullTypeName(type);
}

std::string UIPanelRegistry::ShortNameOf(std::type_index type) {
  if (const Entry* e = Find(type)) return e->shortName;
  // An unregistered type still gets a name, cut from its FullTypeName.
  return AfterLastPoint(FullTypeName(type));
}

}  // namespace GameCore
