/*
 * Registers the GameData asset type and ties its five members to field names, which must match the
 * keys in the asset.
 */
#include "game/GameData.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace GameCore {

REGISTER_ASSET(GameData, "GameCore.GameData");

void GameData::Describe(Engine::Fields& fields) {
  fields("CarSpritesPath", CarSpritesPath)("BattlePanel_CarSpritesPath", BattlePanel_CarSpritesPath)(
      "EffectList", EffectList)("RankingPlayerFlag", RankingPlayerFlag)("playerFlag", playerFlag);
}

}  // namespace GameCore
