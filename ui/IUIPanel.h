/*
 * Lets a screen be opened and closed without knowing its class.
 */
#pragma once

namespace GameCore {

class IUIPanel {
 public:
  virtual ~IUIPanel() = default;
  virtual void Open() = 0;
  virtual void Close() = 0;
};

}  // namespace GameCore
