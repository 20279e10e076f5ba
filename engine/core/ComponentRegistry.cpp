/*
 * Stores the factories that Register and RegisterAsset hand in, and looks them up by name or by
 * exact type. All lookups share one set of tables, filled during static initialisation. An unknown
 * name or type gives null, or an empty name, rather than an error.
 */
#include "engine/core/ComponentRegistry.h"

#include <unordered_map>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace Engine {

namespace {
struct Tables {
  std::unordered_map<std::string, ComponentRegistry::Factory> byName;
  std::unordered_map<std::type_index, ComponentRegistry::Factory> byType;
  std::unordered_map<std::type_index, std::string> names;
  std::unordered_map<std::string, ComponentRegistry::AssetFactory> assets;
};
// Function-local so registration from other files' static initialisers is safe.
Tables& tables() {
  static Tables t;
  return t;
}
}  // namespace

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
  auto& t = tables();
  // Copies go in first because the last line moves both arguments away. Registering a name again
  // replaces its factory.
  t.byType[type] = factory;
  t.names[type] = name;
  t.byName[std::move(name)] = std::move(factory);
}

void ComponentRegistry::AddAsset(std::string name, std::type_index type, AssetFactory factory) {
  auto& t = tables();
  // Assets share the names table with components, so NameOf works for both, but they have no
  // by-type factory and are created by name only.
  t.names[type] = name;
  t.assets[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto& t = tables();
  auto it = t.byName.find(std::string(name));
  return it == t.byName.end() ? nullptr : it->second();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::type_index type) {
  auto& t = tables();
  auto it = t.byType.find(type);
  return it == t.byType.end() ? nullptr : it->second();
}

std::unique_ptr<Asset> ComponentRegistry::CreateAsset(std::string_view name) {
  auto& t = tables();
  auto it = t.assets.find(std::string(name));
  return it == t.assets.end() ? nullptr : it->second();
}

const std::string& ComponentRegistry::NameOf(std::type_index type) {
  // The result is a reference, so the empty answer needs an object that outlives the call.
  static const std::string none;
  auto& t = tables();
  auto it = t.names.find(type);
  return it == t.names.end() ? none : it->second;
}

}  // namespace Engine
