#pragma once
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "tutorial/BaseGuid.h"
#include "tutorial/UpgradeStep.h"

namespace Engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace Engine

namespace GameCode {

class UIPanel_SelectCar;

// The garage's first upgrade, in two taps: the engine part, then its Upgrade button.
// Template children: "BG" (the shade), "Btn_Guid" (the highlight) with the button
// "Btn_Guid/Mask" over it, and "Img_Hint" with its "Txt_Message".
class Guid_Upgrade : public BaseGuid {
 public:
  // Seconds the second message takes to type in, and before the step ends after the buy.
  static constexpr float kTypeSeconds = 3;
  static constexpr float kEndSeconds = 1;

  struct GuidInfo {
    std::string message;
    // Where the highlight sits and how big the button is, on the reference canvas, when
    // the garage's control cannot be found to ring.
    Engine::Vector2 maskPosition;
    Engine::Vector2 buttonSize;
  };
  std::map<UpgradeStep, GuidInfo> guidInfo = {
      {UpgradeStep::OpenUpgradePanel, {"Click the button to open the engine upgrade screen", {-308, 75}, {160, 240}}},
      {UpgradeStep::ClickUpgrade, {"Click the Upgrade button to upgrade vehicle properties", {32, -246}, {311, 120}}},
  };

  GameCode::GuidType GuidType() const override { return GameCode::GuidType::Upgrade; }
  void StartGuid() override;
  void CompleteGuid() override;
  bool CanStart() const override { return true; }
  bool IsInLevel() const override { return false; }
  std::optional<Engine::Vector2> TapPoint() const override;
  UpgradeStep CurStep() const { return _step; }
  std::string Message() const;

  void Awake() override;
  void OnDisable() override;

 protected:
  const char* MaskPath() const override { return "Btn_Guid"; }
  bool TargetRect(Engine::Rect& screenRect) const override;
  HintSide HintPlacement() const override { return HintSide::Above; }
  void OnWaitBegins() override;
  void ProceedUpdate() override;
  void ClearFlag() override;
  void ClosePanelSelf() override;

 private:
  static UIPanel_SelectCar* Garage();
  // The garage control the current step rings.
  Engine::Button* Target() const;
  void LayOut(UpgradeStep step);
  void OnClickGuid();
  void SetMessage(const std::string& text);

  UpgradeStep _step = UpgradeStep::OpenUpgradePanel;
  Engine::Ref<Engine::Button> _button;
  Engine::Ref<Engine::Text> _message;
  Engine::Ref<Engine::CanvasGroup> _group;
  Engine::Ref<UIPanel_SelectCar> _selectCarPanel;
  bool _bought = false;
};

}  // namespace GameCode
