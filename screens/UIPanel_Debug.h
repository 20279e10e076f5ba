#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "ui/UIBasePanel.h"

namespace Engine {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace Engine

namespace GameCore {
class UIDragController;
}

namespace GameCode {

// The developer panel: a draggable button that opens a level jump, a button that adds
// gold and a switch that turns the ads off. Only a development run (--debug, or a Debug
// build) opens it; the panel manager's DebugClose spares it.
class UIPanel_Debug : public GameCore::UIBasePanel {
 public:
  // Set in the template.
  Engine::Ref<Engine::Button> Btn_Open;
  Engine::Ref<Engine::GameObject> Mask;
  Engine::Ref<Engine::Button> Btn_AddGold, Btn_CloseAllAD, Btn_StartGame;
  Engine::Ref<Engine::InputField> Input_Level;
  Engine::Ref<Engine::Text> Txt_Hint;

  bool IsCloseAD = false;
  bool isDrag = false;

  // Opens the panel when this is a development run; nothing otherwise.
  static void OpenInDevelopmentBuild();

  void Awake() override;
  void Open() override;
  void Describe(Engine::Fields& fields) override;

  void OnClickMask();
  void OnDrag_BtnOpen();
  void OnDrageEnd();

  // The jump's hint, "请输入0-" + the last level index + "之前的数字".
  static std::string HintText();
  std::string AdLabel() const;
  Engine::Button* Btn_CloseMask() const { return _btnCloseMask.get(); }
  Engine::Button* Btn_Minus() const { return _btnMinus.get(); }
  Engine::Button* Btn_Plus() const { return _btnPlus.get(); }

 private:
  void OnClickOpen();
  void OnClickAddGold();
  void OnClickCloseAllAD();
  void OnClickStartGame();
  void StepLevel(int step);
  void WriteAdLabel();

  Engine::Ref<Engine::Button> _btnCloseMask, _btnDim, _btnMinus, _btnPlus;
  Engine::Ref<GameCore::UIDragController> _drag;
  int _dragEndFrame = -1;
};

}  // namespace GameCode
