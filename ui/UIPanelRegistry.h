#pragma once
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "ui/UILayerAttribute.h"

namespace GameCore {

class UIBasePanel;

// The game's panel classes by qualified name ("GameCode.UIPanel_Main"), so that the
// panel configuration can name them, with the layers each class declares.
class UIPanelRegistry {
 public:
  struct Entry {
    std::type_index type;
    std::string qualifiedName;
    std::string shortName;  // the part after the last point: the panel object's name
    std::vector<UILayerAttribute> layers;
  };

  template <class T>
  static bool Register(std::string qualifiedName, std::vector<UILayerAttribute> layers) {
    static_assert(std::is_base_of_v<UIBasePanel, T>, "panels derive from UIBasePanel");
    Add(typeid(T), std::move(qualifiedName), std::move(layers));
    return true;
  }

  static const Entry* Find(std::string_view qualifiedName);
  static const Entry* Find(std::type_index type);
  // The qualified name of a registered class, else the compiler's name with points.
  static std::string NameOf(std::type_index type);
  // The short name of a registered class, else the last part of NameOf.
  static std::string ShortNameOf(std::type_index type);

 private:
  static void Add(std::type_index type, std::string qualifiedName, std::vector<UILayerAttribute> layers);
};

}  // namespace GameCore

// Registers a panel class as a component and as a panel, with the layer(s) it declares:
//   REGISTER_UI_PANEL(UIPanel_Main, "GameCode.UIPanel_Main", GameCore::UILayer::Low);
#define REGISTER_UI_PANEL(Type, Name, ...)                   \
  REGISTER_COMPONENT(Type, Name);                            \
  static const bool TR_CONCAT(kRegisteredPanel_, __LINE__) = \
      ::GameCore::UIPanelRegistry::Register<Type>(Name, {__VA_ARGS__})
