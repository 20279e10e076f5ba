/*
 * Keeps an analytics session open while the app is in the foreground: Awake initializes the SDK
 * and opens it, Start sends the connection type and time stamp, and pause or quit reports the play
 * time before closing it.
 */
#include "monetization/PavoAnalyticsManager.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/sdk/GameAnalyticsSdk.h"
#include "monetization/PavoGA.h"

namespace GameCode {

REGISTER_COMPONENT(PavoAnalyticsManager, "GameCode.PavoAnalyticsManager");

void PavoAnalyticsManager::Awake() {
  Engine::DontDestroyOnLoad(gameObject());
  Engine::GameAnalyticsSdk::Instance().Initialize();
  Engine::GameAnalyticsSdk::Instance().StartSession();
}

void PavoAnalyticsManager::Start() { OnGameInit(); }

void PavoAnalyticsManager::OnGameInit() {
  PavoGA::WebCondition();
  PavoGA::TimeStamp();
}

void PavoAnalyticsManager::ReportPlaytime() {
  // The value is the running engine time, not the span since the last report: 83.7 goes out as 83.
  Engine::GameAnalyticsSdk::Instance().NewDesignEvent("Playtime", std::floor(Engine::Time::time()));
}

void PavoAnalyticsManager::OnApplicationPause(bool paused) {
  if (paused) {
    ReportPlaytime();
    Engine::GameAnalyticsSdk::Instance().EndSession();
  } else {
    Engine::GameAnalyticsSdk::Instance().StartSession();
  }
}

void PavoAnalyticsManager::OnApplicationQuit() {
  ReportPlaytime();
  Engine::GameAnalyticsSdk::Instance().EndSession();
}

}  // namespace GameCode
