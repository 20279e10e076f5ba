/*
 * Pays out a level prop's award: the amounts come from its described fields, and the derived
 * kind's award type books them with the currency manager.
 */
#include "creatures/BaseProp.h"

#include "engine/core/Fields.h"
#include "game/Game.h"
#include "game/GameGoldManager.h"

namespace GameCode {

void BaseProp::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_goldCount", _goldCount);
  fields("_diamondCount", _diamondCount);
}

// Zero and negative amounts are skipped, so gold 5 with diamond 0 makes a single AddGold call.
void BaseProp::GetAward() {
  GameCore::GameGoldManager* currency = GameCore::Game::GoldManager();
  if (currency == nullptr) return;
  if (_goldCount > 0) currency->AddGold(_goldCount, _AwardType());
  if (_diamondCount > 0) currency->AddDiamond(_diamondCount, _AwardType());
}

}  // namespace GameCode
