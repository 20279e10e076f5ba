#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Callbacks.h"

namespace Engine {

class Component;
class Asset;

// Component and data-asset types by the qualified names that files use
// ("GameCode.UIPanel_Main"), so scenes, templates and copies can create them.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  using AssetFactory = std::function<std::unique_ptr<Asset>()>;

  template <class T>
  static bool Register(std::string name) {
    Add(std::move(name), typeid(T), [] {
      T* made = new T();
      made->callbacks_ = Callbacks::Of<T>();
      return std::unique_ptr<Component>(made);
    });
    return true;
  }
  template <class T>
  static bool RegisterAsset(std::string name) {
    AddAsset(std::move(name), typeid(T), [] { return std::unique_ptr<Asset>(new T()); });
    return true;
  }

  static std::unique_ptr<Component> Create(std::string_view name);
  static std::unique_ptr<Component> Create(std::type_index type);
  static std::unique_ptr<Asset> CreateAsset(std::string_view name);
  // The registered name of a type, or "" when it has none.
  static const std::string& NameOf(std::type_index type);

 private:
  static void Add(std::string name, std::type_index type, Factory factory);
  static void AddAsset(std::string name, std::type_index type, AssetFactory factory);
};

}  // namespace Engine

#define TR_CONCAT_INNER(a, b) a##b
#define TR_CONCAT(a, b) TR_CONCAT_INNER(a, b)
// Registers a component type under its file name, at static initialisation.
#define REGISTER_COMPONENT(Type, Name) \
  static const bool TR_CONCAT(kRegistered_, __LINE__) = ::Engine::ComponentRegistry::Register<Type>(Name)
#define REGISTER_ASSET(Type, Name) \
  static const bool TR_CONCAT(kRegisteredAsset_, __LINE__) = ::Engine::ComponentRegistry::RegisterAsset<Type>(Name)
