#pragma once
#include "tutorial/BaseGuid.h"

namespace Engine {
class Button;
}

namespace GameCode {

class UIPanel_Main;

// The main menu's walk-through after the first level: the level chests, the garage and
// the start button, one at a time. The last tap plays the next level.
//
// Template children besides the base's: "Btn_MainGuid01" .. "Btn_MainGuid03", each a
// button over its menu control with a "Hand" pointer and a "Txt_Hint" text.
class Guid_Main : public BaseGuid {
 public:
  static constexpr int kSteps = 3;

  GameCode::GuidType GuidType() const override { return GameCode::GuidType::MainMenu; }
  void StartGuid() override;
  void CompleteGuid() override;
  bool CanStart() const override { return true; }
  bool IsInLevel() const override { return false; }
  // Which of the three buttons shows (0..2).
  int CurStep() const { return _step; }

  void Awake() override;

 protected:
  bool TargetRect(Engine::Rect& screenRect) const override;
  HintSide HintPlacement() const override;
  void OnWaitBegins() override { Ready(); }
  void ProceedUpdate() override;
  Engine::RectTransform* Hand() const override;
  void ClearFlag() override;
  void ClosePanelSelf() override;

 private:
  static UIPanel_Main* Menu();
  // The menu control step `i` points at.
  static Engine::Button* Target(int i);
  void ShowStep(int i);
  void OnClickStep(int i);

  Engine::Ref<Engine::Button> _buttons[kSteps];
  int _step = 0;
};

}  // namespace GameCode
