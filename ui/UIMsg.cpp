#include "ui/UIMsg.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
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
  UIMsg* toast = ui->OpenPanel<UIMsg>(UIShow_FadeToOne(true), kFadeSeconds);
  if (toast) {
    // Open again while leaving: it comes back in from below.
    toast->_leaving = false;
    // A hidden panel would stay hidden through its fade and pop in at the end: the toast
    // shows from the start, so every toast fades in, not only the first.
    if (!toast->isOpen && !toast->gameObject()->activeSelf()) toast->gameObject()->SetActive(true);
    toast->SetMessage(message, autoHideTime);
  }
  return toast;
}

void UIMsg::Awake() {
  if (Engine::GameObject* center = gameObject()->FindChild("Center")) {
    Center = center->GetComponent<Engine::RectTransform>();
    if (Center) _restY = Center->anchoredPosition().y;
  }
  if (Engine::GameObject* child = gameObject()->FindChild("Center/Txt_Message"))
    Txt_Message = child->GetComponent<Engine::Text>();
}

void UIMsg::SetMessage(const std::string& message, float hideAfter) {
  autoHideTime = hideAfter;
  if (Txt_Message) Txt_Message->text = message;
  FitBar();
}

const std::string& UIMsg::MessageText() const {
  static const std::string kNone;
  return Txt_Message ? Txt_Message->text.value() : kNone;
}

void UIMsg::FitBar() {
  if (!Center || !Txt_Message || Txt_Message->text.value() == _fitted) return;
  _fitted = Txt_Message->text.value();
  Engine::RectTransform* textRect = Txt_Message->rectTransform();
  // What the bar has besides the text: the accent, the icon and the margins.
  const float frame = textRect ? Center->sizeDelta().x - textRect->rect().width : 0;
  const float width = std::clamp(Txt_Message->preferredWidth() + frame + 8, kMinWidth, kMaxWidth);
  Center->SetSizeDelta({width, Center->sizeDelta().y});
  // Wrapped at the bar's new width.
  const float height = std::max(kMinHeight, Txt_Message->preferredHeight() + kPadding);
  Center->SetSizeDelta({width, height});
}

void UIMsg::Open() {
  UIBasePanel::Open();
  isOpen = true;
  _leaving = false;
}

void UIMsg::Close() {
  UIBasePanel::Close();
  isOpen = false;
  _leaving = false;
}

void UIMsg::Update() {
  if (!isOpen) return;
  autoHideTime -= Engine::Time::deltaTime();
  if (autoHideTime > 0) return;
  isOpen = false;
  _leaving = true;
  if (GameUIManager* ui = GameUIManager::Instance()) ui->ClosePanel<UIMsg>(UIHide_FadeToZero(true), kFadeSeconds);
}

void UIMsg::LateUpdate() {
  FitBar();
  if (!_group) _group = GetComponent<Engine::CanvasGroup>();
  if (!Center) return;
  // The rise follows the fade: in from below, out upwards.
  const float hidden = 1 - std::clamp(_group ? _group->alpha.value() : 1.0f, 0.0f, 1.0f);
  _drop = (_leaving ? -kRise : kRise) * hidden;
  Center->SetAnchoredPosition({Center->anchoredPosition().x, _restY - _drop});
}

}  // namespace GameCore
