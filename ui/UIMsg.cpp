#include "ui/UIMsg.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "ui/GameUIManager.h"
#include "ui/UIHide_FadeToZero.h"
#include "ui/UIPanelRegistry.h"
#include "ui/UIShow_FadeToOne.h"

namespace GameCore {

REGISTER_UI_PANEL(UIMsg, "GameCore.UIMsg", UILayer::Mask);

UIMsg* UIMsg::ShowToast(const std::string& message, float autoHideTime) {
  GameUIManager* ui = GameUIManager::Instance();
  if (!ui) return nullptr;
  UIMsg* toast = ui->OpenPanel<UIMsg>(UIShow_FadeToOne(), kFadeSeconds);
  if (toast) toast->SetMessage(message, autoHideTime);
  return toast;
}

void UIMsg::Awake() {
  if (Engine::GameObject* child = gameObject()->FindChild("Center/Txt_Message"))
    Txt_Message = child->GetComponent<Engine::Text>();
}

void UIMsg::SetMessage(const std::string& message, float hideAfter) {
  autoHideTime = hideAfter;
  if (Txt_Message) Txt_Message->text = message;
}

const std::string& UIMsg::MessageText() const {
  static const std::string kNone;
  return Txt_Message ? Txt_Message->text : kNone;
}

void UIMsg::Open() {
  UIBasePanel::Open();
  isOpen = true;
}

void UIMsg::Close() {
  UIBasePanel::Close();
  isOpen = false;
}

void UIMsg::Update() {
  if (!isOpen) return;
  autoHideTime -= Engine::Time::deltaTime();
  if (autoHideTime > 0) return;
  isOpen = false;
  if (GameUIManager* ui = GameUIManager::Instance()) ui->ClosePanel<UIMsg>(UIHide_FadeToZero(), kFadeSeconds);
}

}  // namespace GameCore
