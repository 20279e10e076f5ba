#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/core/DataAsset.h"

namespace Engine {

class GameObject;

// Loads assets by resource path (no extension) from the asset folder, once; later
// loads of the same path return the cached asset. A missing or broken path gives null.
class Resources {
 public:
  using Loader = std::function<std::unique_ptr<Asset>(const std::string& path)>;

  static void SetRoot(std::filesystem::path assetsDir);
  static const std::filesystem::path& root();
  // The asset folder installed beside `executable`, else the source tree's.
  static std::filesystem::path DefaultRoot(const std::filesystem::path& executable);

  template <class T>
  static T* Load(std::string_view path) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return LoadTemplate(path);
    } else {
      return dynamic_cast<T*>(LoadAsset(typeid(T), path, &CreateDefault<T>));
    }
  }
  static GameObject* LoadTemplate(std::string_view path);
  static Asset* LoadAsset(const std::type_info& type, std::string_view path,
                          std::unique_ptr<Asset> (*fallback)(const std::string&) = nullptr);

  // Registers how assets of one type are read (sprites, clips, materials).
  template <class T>
  static void RegisterLoader(Loader loader) {
    RegisterLoader(typeid(T), std::move(loader));
  }
  static void RegisterLoader(std::type_index type, Loader loader);

  // The file of a resource path with one of the extensions tried in turn.
  static std::optional<std::filesystem::path> Locate(std::string_view path,
                                                     std::initializer_list<const char*> extensions);
  static std::optional<std::string> ReadText(std::string_view path, std::initializer_list<const char*> extensions);
  // Parsed JSON of "path.json", cached; null when missing or malformed (with a logged error).
  static const nlohmann::json* LoadJson(std::string_view path);

  static void UnloadAll();

 private:
  template <class T>
  static std::unique_ptr<Asset> CreateDefault(const std::string& path) {
    if constexpr (std::is_base_of_v<DataAsset, T> && std::is_default_constructible_v<T>) {
      return LoadDataAsset(path, std::make_unique<T>());
    } else {
      return nullptr;
    }
  }
  static std::unique_ptr<Asset> LoadDataAsset(const std::string& path, std::unique_ptr<DataAsset> asset);
};

}  // namespace Engine
