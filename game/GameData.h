#pragma once
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace GameCore {

// Lists of resource references loaded once at start ("Config/GameData").
class GameData : public Engine::DataAsset {
 public:
  std::vector<std::string> CarSpritesPath;
  // Indexed by the selected car id.
  std::vector<std::string> BattlePanel_CarSpritesPath;
  // Effect templates, read by the effect manager when it starts.
  std::vector<Engine::Ref<Engine::GameObject>> EffectList;
  // Sprite paths of the ranking flags; the level tables index into this list.
  std::vector<std::string> RankingPlayerFlag;
  std::string playerFlag;

  void Describe(Engine::Fields& fields) override;
};

}  // namespace GameCore
