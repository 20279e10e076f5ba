/*
 * Registers the panel on the High layer and, when it awakes, resolves its children by path into
 * the references that the getters hand out.
 */
#include "screens/UIPanel_SetCarInfo.h"

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_SetCarInfo, "GameCode.UIPanel_SetCarInfo", GameCore::UILayer::High);

void UIPanel_SetCarInfo::Awake() {
  // Paths start at this panel, so a child moved or renamed in the template needs its path changed
  // here as well.
  _setting = Child<Engine::GameObject>("Setting");
  _txtTitle1 = Child<Engine::Text>("Txt_Title1");
  _txtTitle = Child<Engine::Text>("Setting/Data/Txt_Title");
  _inputData = Child<Engine::InputField>("Setting/Data/InputFixed_Data");
  _txtCurData = Child<Engine::Text>("Setting/Data/Txt_CurData");
  _txtHint = Child<Engine::Text>("Setting/Txt_Hint");
  _dropdown = Child<Engine::Dropdown>("Setting/Dropdown");
  _btnChange = Child<Engine::Button>("Setting/Btn_Change");
  _btnOpenSetting = Child<Engine::Button>("Btn_OpenSetting");
  _btnCloseSetting = Child<Engine::Button>("Btn_CloseSetting");
}

}  // namespace GameCode
