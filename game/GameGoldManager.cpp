#include "game/GameGoldManager.h"

#include "engine/core/ComponentRegistry.h"
#include "monetization/PavoGA.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/Profile.h"

namespace GameCore {

REGISTER_COMPONENT(GameGoldManager, "GameCore.GameGoldManager");

namespace {

// The profile is made during start-up; a change asked for before it exists is lost, so
// say so instead of crashing.
GameCode::Profile* RequireProfile(const char* operation) {
  GameCode::Profile* profile = Game::Profile();
  if (!profile) Message::Error(std::string("GameGoldManager.") + operation + ": there is no profile yet");
  return profile;
}

}  // namespace

int GameGoldManager::Gold() const {
  GameCode::Profile* profile = Game::Profile();
  return profile ? profile->Gold() : 0;
}

int GameGoldManager::Diamond() const {
  GameCode::Profile* profile = Game::Profile();
  return profile ? profile->Diamond() : 0;
}

void GameGoldManager::Raise(const char* key, EventData<int, AwardType>& payload, int change, AwardType awardType) {
  payload.value0 = change;
  payload.value1 = awardType;
  if (EventSystem* bus = Game::EventSystem()) bus->InvokeEvent(key, &payload);
}

void GameGoldManager::AddGold(int goldCount, AwardType awardType) {
  GameCode::Profile* profile = RequireProfile("AddGold");
  if (!profile) return;
  profile->AddGold(goldCount);
  Raise(GameCode::EventKey::Game::GoldBalanceChange, GoldChangeEventData, goldCount, awardType);
  ReportItemChanges(goldCount, 1, awardType, 0);
}

void GameGoldManager::UseCoin(int goldCount) {
  GameCode::Profile* profile = RequireProfile("UseCoin");
  if (!profile) return;
  profile->UseGold(goldCount);
  Raise(GameCode::EventKey::Game::GoldBalanceChange, GoldChangeEventData, -goldCount, AwardType::Use);
  ReportItemChanges(goldCount, 0, AwardType::Use, 0);
}

void GameGoldManager::AddDiamond(int diamondCount, AwardType awardType) {
  GameCode::Profile* profile = RequireProfile("AddDiamond");
  if (!profile) return;
  profile->AddDiamond(diamondCount);
  Raise(GameCode::EventKey::Game::DiamondBalanceChange, DiamondChangeEventData, diamondCount, awardType);
  ReportItemChanges(diamondCount, 1, awardType, 1);
}

void GameGoldManager::UseDiamond(int diamondCount) {
  GameCode::Profile* profile = RequireProfile("UseDiamond");
  if (!profile) return;
  profile->UseDiamond(diamondCount);
  Raise(GameCode::EventKey::Game::DiamondBalanceChange, DiamondChangeEventData, -diamondCount, AwardType::Use);
  ReportItemChanges(diamondCount, 0, AwardType::Use, 1);
}

void GameGoldManager::ReportItemChanges(int count, int addorreduce, AwardType awardType, int itmeType) {
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  fields["moneytype"] = itmeType == 0 ? "gold" : "diamound";
  fields["moneyleft"] = itmeType == 0 ? Gold() : Diamond();
  fields["addorreduce"] = addorreduce;
  fields["mchange"] = count;
  GameCode::PavoGA::DesignEventWithFields("GA:Money_flow", fields);
}

}  // namespace GameCore
