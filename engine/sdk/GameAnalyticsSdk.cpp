/*
 * Holds the one analytics SDK that the game talks to and turns the SDK's enums into the words
 * written to the log. Instance() hands out whatever sits in a single static slot, which fills
 * itself with a LocalGameAnalytics on first use, so no set-up call is needed. SetInstance() swaps
 * the content of that slot and never leaves it empty.
 */
#include "engine/sdk/GameAnalyticsSdk.h"

#include "engine/sdk/LocalGameAnalytics.h"

namespace Engine {

namespace {
std::unique_ptr<GameAnalyticsSdk>& Current() {
  static std::unique_ptr<GameAnalyticsSdk> sdk = std::make_unique<LocalGameAnalytics>();
  return sdk;
}
}  // namespace

// Each ToString overload answers "Undefined" for its zero value and for a number outside the enum,
// so the result can be used as text without a null check.
const char* ToString(GAProgressionStatus status) {
  switch (status) {
    case GAProgressionStatus::Start: return "Start";
    case GAProgressionStatus::Complete: return "Complete";
    case GAProgressionStatus::Fail: return "Fail";
    default: return "Undefined";
  }
}

const char* ToString(GAResourceFlowType flow) {
  switch (flow) {
    case GAResourceFlowType::Source: return "Source";
    case GAResourceFlowType::Sink: return "Sink";
    default: return "Undefined";
  }
}

const char* ToString(GAAdAction action) {
  switch (action) {
    case GAAdAction::Clicked: return "Clicked";
    case GAAdAction::Show: return "Show";
    case GAAdAction::FailedShow: return "FailedShow";
    case GAAdAction::RewardReceived: return "RewardReceived";
    default: return "Undefined";
  }
}

const char* ToString(GAAdType type) {
  switch (type) {
    case GAAdType::Video: return "Video";
    case GAAdType::RewardedVideo: return "RewardedVideo";
    case GAAdType::Playable: return "Playable";
    case GAAdType::Interstitial: return "Interstitial";
    case GAAdType::OfferWall: return "OfferWall";
    case GAAdType::Banner: return "Banner";
    default: return "Undefined";
  }
}

const char* ToString(GAAdError error) {
  switch (error) {
    case GAAdError::Unknown: return "Unknown";
    case GAAdError::Offline: return "Offline";
    case GAAdError::NoFill: return "NoFill";
    case GAAdError::InternalError: return "InternalError";
    case GAAdError::InvalidRequest: return "InvalidRequest";
    case GAAdError::UnableToPrecache: return "UnableToPrecache";
    default: return "Undefined";
  }
}

GameAnalyticsSdk& GameAnalyticsSdk::Instance() { return *Current(); }

// The previous SDK is destroyed here, so a reference obtained earlier from Instance() must not be
// used after this call.
void GameAnalyticsSdk::SetInstance(std::unique_ptr<GameAnalyticsSdk> sdk) {
  Current() = sdk ? std::move(sdk) : std::make_unique<LocalGameAnalytics>();
}

}  // namespace Engine
