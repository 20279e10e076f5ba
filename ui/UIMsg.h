#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "ui/UIBasePanel.h"

namespace Engine {
class Text;
}

namespace GameCore {

// The toast: one line of text that fades in, stays for a while and fades out by itself.
//   GameUIManager::Instance()->OpenPanel<UIMsg>(UIShow_FadeToOne(), 0.5f)->SetMessage(text, 1);
class UIMsg : public UIBasePanel {
 public:
  static constexpr float kFadeSeconds = 0.5f;

  // Shows a toast as every caller in the game does.
  static UIMsg* ShowToast(const std::string& message, float autoHideTime = 1);

  void SetMessage(const std::string& message, float autoHideTime);
  const std::string& MessageText() const;
  bool IsOpen() const { return isOpen; }
  float AutoHideTime() const { return autoHideTime; }

  void Open() override;
  void Close() override;
  void Awake() override;
  void Update() override;

 private:
  Engine::Ref<Engine::Text> Txt_Message;
  float autoHideTime = 0;
  bool isOpen = false;
};

}  // namespace GameCore
