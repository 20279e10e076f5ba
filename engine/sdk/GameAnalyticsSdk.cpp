#include "engine/sdk/GameAnalyticsSdk.h"

#include "engine/sdk/LocalGameAnalytics.h"

namespace Engine {

namespace {
std::unique_ptr<GameAnalyticsSdk>& Current() {
  static std::unique_ptr<GameAnalyticsSdk> sdk = std::make_unique<LocalGameAnalytics>();
  return sdk;
}
}  // namespace

GameAnalyticsSdk& GameAnalyticsSdk::Instance() { return *Current(); }

void GameAnalyticsSdk::SetInstance(std::unique_ptr<GameAnalyticsSdk> sdk) {
  Current() = sdk ? std::move(sdk) : std::make_unique<LocalGameAnalytics>();
}

}  // namespace Engine
