#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "ui/UIBasePanel.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace Engine

namespace GameCore {

// The toast: a message on a bar with an accent and an icon, one line or two when it
// wraps, that fades and rises in, stays for a while and fades and rises out by itself.
// The fades run on real time, so a toast shows over a paused game; the time it stays
// counts game time.
//   GameUIManager::Instance()->OpenPanel<UIMsg>(UIShow_FadeToOne(true), 0.5f)->SetMessage(text, 1);
class UIMsg : public UIBasePanel {
 public:
  static constexpr float kFadeSeconds = 0.5f;
  // How far the bar rises while it fades in, and again while it fades out (canvas units).
  static constexpr float kRise = 36;
  // The bar fits its message: a short one gets a short bar, a long one wraps at the
  // widest bar and the bar grows to hold its lines (canvas units).
  static constexpr float kMinWidth = 560;
  static constexpr float kMaxWidth = 1120;
  static constexpr float kMinHeight = 120;
  static constexpr float kPadding = 56;

  // Shows a toast as every caller in the game does.
  static UIMsg* ShowToast(const std::string& message, float autoHideTime = 1);

  void SetMessage(const std::string& message, float autoHideTime);
  const std::string& MessageText() const;
  bool IsOpen() const { return isOpen; }
  float AutoHideTime() const { return autoHideTime; }
  // The bar that carries the message, and how far it stands below its resting place now
  // (negative above it, as it leaves).
  Engine::RectTransform* Bar() const { return Center.get(); }
  float Drop() const { return _drop; }

  void Open() override;
  void Close() override;
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void FitBar();

  Engine::Ref<Engine::Text> Txt_Message;
  Engine::Ref<Engine::RectTransform> Center;
  Engine::Ref<Engine::CanvasGroup> _group;
  float autoHideTime = 0;
  bool isOpen = false;
  bool _leaving = false;
  float _restY = 0;
  float _drop = 0;
  std::string _fitted;
};

}  // namespace GameCore
