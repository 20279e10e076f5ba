#pragma once
#include <deque>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

namespace GameCode {

// The ad debug panel: the ad manager's pacing clocks and a few ad test buttons. It
// lives in the boot scene, hidden; only a development build (--debug, or a Debug build)
// shows its toggle, with the button or the F12 key. The ad manager reports to it
// whether it is shown or not, and skips the reports when there is none (Report()).
class DebugManager : public Engine::Behaviour {
 public:
  static inline Engine::Ref<DebugManager> instance;

  Engine::Ref<Engine::GameObject> debugPanel, fps, button;
  Engine::Ref<Engine::Text> AdsProvider, reward;

  float interTime = 0, afkTime = 0, bannertime = 0, forceTime = 0;
  int afkCd = 0, forceCd = 0, interCd = 0;
  std::deque<float> timeQueue;
  bool trigger = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Describe(Engine::Fields& fields) override;

  void setInterTime();
  void UpdateAFKTimeInterval(float timeafk);
  void UpdateForceTimeInterval(float time);
  void resetForceTime();
  void setBannerTime();
  void onClickDebugPanel();
  void OnClickFps();
  void Test();
  void ShowReward();
  void AddGold();
  void SkipLevel() {}

  // The live panel, or null: callers skip their report without one.
  static DebugManager* Report() { return instance.get(); }
  // The banner history as shown.
  std::string BannerHistory() const;

 private:
  void Show(Engine::Text* text, float value);
  void RefreshPacing();
  Engine::Ref<Engine::Text> afkTimeText, afkCdText, forceTimeText, forceCdText, interTimeText, interCdText,
      bannerTimeText, bannerHistText;
};

}  // namespace GameCode
