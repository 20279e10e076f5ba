#pragma once
#include <stdexcept>
#include <string>

#include "ui/UIPanelRegistry.h"

namespace GameCore {

// Error types of the panel system, keyed by panel class. The manager itself raises
// neither: a repeated open resets the panel, and an unconfigured class fails its lookup.
class UIException {
 public:
  template <class T>
  class UIRepetitonOpenException : public std::runtime_error {
   public:
    UIRepetitonOpenException()
        : std::runtime_error("打开" + UIPanelRegistry::NameOf(typeid(T)) + "时发生错误,该类型的UI已经打开") {}
    std::string Message() const { return what(); }
  };

  template <class T>
  class InexistenceUIPanelException : public std::runtime_error {
   public:
    InexistenceUIPanelException()
        : std::runtime_error("UI系统中不存在" + UIPanelRegistry::NameOf(typeid(T)) + ",请检查初始时是否将其添加") {}
    std::string Message() const { return what(); }
  };
};

}  // namespace GameCore
