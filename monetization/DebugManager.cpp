/*
 * Shows the ad pacing clocks and a set of test buttons on a debug panel. Ad code reaches the live
 * panel through Report() and sets or zeroes its clocks; Update itself advances only interTime and
 * bannertime, and writes out the visible texts. Start finds the texts and buttons by name and
 * position, so a part missing from the scene just stays blank or idle. The cooldown figures and
 * the provider name are refreshed only when the panel opens.
 */
#include "monetization/DebugManager.h"

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/core/Debug.h"
#include "monetization/BaseAdsManager.h"
#include "monetization/PavoGA.h"
#include "engine/sdk/GameAnalyticsSdk.h"

namespace GameCode {

REGISTER_COMPONENT(DebugManager, "GameCode.DebugManager");

namespace {
// Does nothing when the root, the child or its Button is missing, so a panel without one of the
// buttons still starts up.
void OnClick(Engine::GameObject* root, std::string_view path, std::function<void()> action) {
  if (!root) return;
  if (Engine::GameObject* child = root->FindChild(path))
    if (auto* button = child->GetComponent<Engine::Button>()) button->onClick.AddListener(std::move(action));
}
}  // namespace

void DebugManager::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("debugPanel", debugPanel)("fps", fps)("button", button)("AdsProvider", AdsProvider)("reward", reward);
}

void DebugManager::Awake() {
  // The first panel wins: a later copy, as when the boot scene is loaded again, destroys itself
  // and must return before it takes over instance or is kept across scenes.
  if (instance && instance.get() != this) {
    Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  Engine::DontDestroyOnLoad(gameObject());
}

void DebugManager::OnDestroy() {
  // A destroyed duplicate also comes through here, and must not clear the reference to the live
  // panel.
  if (instance.get() == this) instance = nullptr;
}

void DebugManager::Start() {
  // Nothing of the panel is reachable in an ordinary run.
  if (button) button->SetActive(Engine::Application::isDebugBuild());
  timeQueue.clear();
  // The clock texts sit under the panel's first child, in that child's third child; both counts
  // are checked before indexing. Without them the text references stay null, which Show and the
  // other writers accept.
  if (debugPanel && debugPanel->transform()->childCount() > 0 &&
      debugPanel->transform()->GetChild(0)->childCount() > 2) {
    Engine::GameObject* texts = debugPanel->transform()->GetChild(0)->GetChild(2)->gameObject();
    auto find = [&](const char* name) -> Engine::Text* {
      Engine::GameObject* child = texts->FindChild(name);
      return child ? child->GetComponent<Engine::Text>() : nullptr;
    };
    afkTimeText = find("AfkTime");
    afkCdText = find("AfkCd");
    forceTimeText = find("ForceTime");
    forceCdText = find("ForceCd");
    interTimeText = find("InterTime");
    interCdText = find("InterCd");
    bannerTimeText = find("BannerTime");
    bannerHistText = find("BannerHist");
  }
  // The listeners hold a Ref and test it on each click, so a click after this component is gone
  // does nothing.
  Engine::Ref<DebugManager> self(this);
  auto bind = [self](void (DebugManager::*method)()) {
    return [self, method] {
      if (self) (self.get()->*method)();
    };
  };
  if (button)
    if (auto* b = button->GetComponent<Engine::Button>()) b->onClick.AddListener(bind(&DebugManager::onClickDebugPanel));
  Engine::GameObject* panel = debugPanel.get();
  OnClick(panel, "Buttons/Btn_Force", bind(&DebugManager::Test));
  OnClick(panel, "Buttons/Btn_Reward", bind(&DebugManager::ShowReward));
  OnClick(panel, "Buttons/Btn_Analytics", bind(&DebugManager::AddGold));
  OnClick(panel, "Buttons/Btn_Fps", bind(&DebugManager::OnClickFps));
  OnClick(panel, "Buttons/Btn_Close", bind(&DebugManager::onClickDebugPanel));
}

void DebugManager::Show(Engine::Text* text, float value) {
  // The clocks run every frame; a hidden panel's are not written out (the frame the
  // panel shows writes them all).
  if (text && text->gameObject()->activeInHierarchy()) text->text = fmt::format("{:.1f}", value);
}

void DebugManager::Update() {
  if (Engine::Application::isDebugBuild() && Engine::Input::GetKeyDown(Engine::KeyCode::F12)) onClickDebugPanel();
  interTime += Engine::Time::deltaTime();
  Show(interTimeText.get(), interTime);
  if (trigger) {
    trigger = false;
    // BannerHistory builds a new string, so it runs only after setBannerTime has raised trigger,
    // not every frame.
    if (bannerHistText) bannerHistText->text = BannerHistory();
  }
  bannertime += Engine::Time::deltaTime();
  Show(bannerTimeText.get(), bannertime);
  Show(afkTimeText.get(), afkTime);
  Show(forceTimeText.get(), forceTime);
}

std::string DebugManager::BannerHistory() const {
  std::string history;
  // Intervals of 30, 31.5 and 29 seconds read "30.0__31.5__29.0__", oldest first.
  for (float interval : timeQueue) history += fmt::format("{:.1f}__", interval);
  return history;
}

void DebugManager::setInterTime() {
  // The text follows in the next Update, which writes interTime anyway.
  interTime = 0;
  Engine::Debug::Log("InterTime");
}

void DebugManager::UpdateAFKTimeInterval(float timeafk) {
  afkTime = timeafk;
  Show(afkTimeText.get(), afkTime);
}

void DebugManager::UpdateForceTimeInterval(float time) {
  forceTime = time;
  Show(forceTimeText.get(), forceTime);
}

void DebugManager::resetForceTime() {
  forceTime = 0;
  Show(forceTimeText.get(), forceTime);
}

void DebugManager::setBannerTime() {
  // Files the time since the previous call as one interval and starts the next from zero.
  timeQueue.push_back(bannertime);
  bannertime = 0;
  trigger = true;
  // Keeps the last three intervals: the fourth push makes the size 4 and drops the oldest.
  if (timeQueue.size() >= 4) timeQueue.pop_front();
}

void DebugManager::RefreshPacing() {
  // The cast cuts off fractions, so a cooldown of 29.9 is shown as 29.
  afkCd = static_cast<int>(BaseAdsManager::AFK_ADS);
  forceCd = static_cast<int>(BaseAdsManager::FORCE_ADS);
  interCd = static_cast<int>(BaseAdsManager::INTER_ADS);
  if (afkCdText) afkCdText->text = std::to_string(afkCd);
  if (forceCdText) forceCdText->text = std::to_string(forceCd);
  if (interCdText) interCdText->text = std::to_string(interCd);
  std::string provider;
  if (Engine::GameObject::Find("ToponAdsManager")) provider = "Topon";
  // Checked second, so "MAX" wins if both objects exist; with neither the text is emptied.
  if (Engine::GameObject::Find("MAXAdsManager")) provider = "MAX";
  if (AdsProvider) AdsProvider->text = provider;
}

void DebugManager::onClickDebugPanel() {
  if (!debugPanel) return;
  bool open = !debugPanel->activeSelf();
  debugPanel->SetActive(open);
  // Refreshed on opening only: a cooldown changed while the panel is open shows after it is closed
  // and opened again.
  if (open) RefreshPacing();
}

void DebugManager::OnClickFps() {
  if (fps) fps->SetActive(!fps->activeSelf());
}

void DebugManager::Test() {
  // With MAXAdsManager this starts the countdown to a forced ad, not the ad itself, and does
  // nothing while a countdown is running.
  if (BaseAdsManager::INSTANCE) BaseAdsManager::INSTANCE->ShowForceInterstitial();
}

void DebugManager::ShowReward() {
  if (!BaseAdsManager::INSTANCE) return;
  // The reward may be paid long after the click, so both the panel and its text are checked again
  // in each callback. The text turns yellow on payment and white again two seconds later.
  Engine::Ref<DebugManager> self(this);
  BaseAdsManager::INSTANCE->ShowRewardAds(RewardType::Test, [self] {
    if (!self || !self->reward) return;
    self->reward->color = Engine::Color{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    self->Invoke("RewardWhite", 2, [self] {
      if (self && self->reward) self->reward->color = Engine::Color::white();
    });
  });
}

// Sends fixed sample events, with and without a value, to GameAnalytics and PavoGA to try out the
// reporting; no balance is changed here.
void DebugManager::AddGold() {
  Engine::GameAnalyticsSdk::Instance().NewDesignEvent("YourEvent");
  Engine::GameAnalyticsSdk::Instance().NewDesignEvent("YourEvent", 1.0f);
  PavoGA::IndependentEventRecord("Detail1", "Detail2");
  PavoGA::IndependentEventRecord("Level8", "Number", 3);
}

}  // namespace GameCode
