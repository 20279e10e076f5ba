/*
 * Turns a gain or spend of gold or diamonds into a call on the profile, then an event, then an
 * analytics report. The four add and use methods only pick currency and direction and hand over to
 * Change, which keeps that order so that the report reads the new balance. The balances live in
 * the profile; this component holds just the two event payloads.
 */
#include "game/GameGoldManager.h"

#include "engine/core/ComponentRegistry.h"
#include "monetization/PavoGA.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/ReplayMode.h"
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

// Asks Game directly rather than through RequireProfile, since reading a balance early is no error
// worth logging.
int GameGoldManager::Gold() const {
  GameCode::Profile* profile = Game::Profile();
  return profile ? profile->Gold() : 0;
}

int GameGoldManager::Diamond() const {
  GameCode::Profile* profile = Game::Profile();
  return profile ? profile->Diamond() : 0;
}

void GameGoldManager::Change(int itmeType, int count, bool gain, AwardType awardType, const char* operation) {
  // A replay pays nothing and reports nothing.
  if (GameCode::ReplayMode::Active()) return;
  // Looked up after the replay check, so a change skipped during a replay logs nothing about a
  // profile.
  GameCode::Profile* profile = RequireProfile(operation);
  if (!profile) return;
  const bool gold = itmeType == 0;
  // Currency and direction choose one of four profile methods: itmeType 1 with gain false gives
  // UseDiamond. The count passed on is unsigned in meaning; the method carries the direction.
  void (GameCode::Profile::*apply)(int) = gold ? (gain ? &GameCode::Profile::AddGold : &GameCode::Profile::UseGold)
                                               : (gain ? &GameCode::Profile::AddDiamond : &GameCode::Profile::UseDiamond);
  (profile->*apply)(count);
  // Spending is always booked as Use.
  const AwardType source = gain ? awardType : AwardType::Use;
  EventData<int, AwardType>& payload = gold ? GoldChangeEventData : DiamondChangeEventData;
  // Spending 50 puts -50 in the event, while the report below gets 50 with direction 0.
  payload.value0 = gain ? count : -count;
  payload.value1 = source;
  if (EventSystem* bus = Game::EventSystem())
    bus->InvokeEvent(gold ? GameCode::EventKey::Game::GoldBalanceChange : GameCode::EventKey::Game::DiamondBalanceChange,
                     &payload);
  ReportItemChanges(count, gain ? 1 : 0, source, itmeType);
}

void GameGoldManager::AddGold(int goldCount, AwardType awardType) { Change(0, goldCount, true, awardType, "AddGold"); }
void GameGoldManager::UseCoin(int goldCount) { Change(0, goldCount, false, AwardType::Use, "UseCoin"); }
void GameGoldManager::AddDiamond(int diamondCount, AwardType awardType) {
  Change(1, diamondCount, true, awardType, "AddDiamond");
}
void GameGoldManager::UseDiamond(int diamondCount) { Change(1, diamondCount, false, AwardType::Use, "UseDiamond"); }

void GameGoldManager::ReportItemChanges(int count, int addorreduce, AwardType awardType, int itmeType) {
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  fields["moneytype"] = itmeType == 0 ? "gold" : "diamound";
  fields["moneyleft"] = itmeType == 0 ? Gold() : Diamond();
  fields["addorreduce"] = addorreduce;
  fields["mchange"] = count;
  GameCode::PavoGA::DesignEventWithFields("GA:Money_flow", fields);
}

}  // namespace GameCore
