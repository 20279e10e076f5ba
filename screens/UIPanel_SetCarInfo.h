#pragma once
#include "engine/core/Ref.h"
#include "ui/UIBasePanel.h"

namespace Engine {
class Button;
class Dropdown;
class GameObject;
class InputField;
class Text;
}  // namespace Engine

namespace GameCode {

// The car quantities a tuning panel could change.
enum class ChangeType { 重力 = 0, 加速度 = 1, 最大速度 = 2, 浮空向上的力 = 3, 弹力 = 4, 摩擦力 = 5, 惯性 = 6 };

enum class UpGradeLevelState { UpgradeSuccess = 0, UpgradeFailed = 1 };

// A car-tuning panel kept from development: it finds its children and does nothing
// else, and the game never opens it.
class UIPanel_SetCarInfo : public GameCore::UIBasePanel {
 public:
  void Awake() override;

  Engine::GameObject* Setting() const { return _setting.get(); }
  Engine::InputField* InputFixed_Data() const { return _inputData.get(); }
  Engine::Dropdown* Dropdown() const { return _dropdown.get(); }
  Engine::Button* Btn_Change() const { return _btnChange.get(); }

 private:
  Engine::Ref<Engine::GameObject> _setting;
  Engine::Ref<Engine::Text> _txtTitle1, _txtTitle, _txtCurData, _txtHint;
  Engine::Ref<Engine::InputField> _inputData;
  Engine::Ref<Engine::Dropdown> _dropdown;
  Engine::Ref<Engine::Button> _btnChange, _btnOpenSetting, _btnCloseSetting;
};

}  // namespace GameCode
