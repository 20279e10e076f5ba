/*
 * Looks up the loaded level's picture paths and builds rows of background strips from them. Awake
 * stores the picture path, hides the background canvas and makes sure a SkyBoxController is
 * present. createBg relies on that stored path, so it has to run after Awake.
 */
#include "level/GroundController.h"

#include "config/EndLessLevelInfo.h"
#include "config/GameDataManager.h"
#include "config/LevelInfo.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "framework/ResManager.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "level/BgRoll.h"
#include "level/CameraController.h"
#include "level/LevelManager.h"
#include "level/SkyBoxController.h"

namespace GameCode {

REGISTER_COMPONENT(GroundController, "GameCode.GroundController");

bool GroundController::LoadedLevelPaths(std::string& gameImgPath, std::string& bgImgPath) {
  GameDataManager* data = GameDataManager::GetInstance();
  LevelManager* levels = GameCore::Game::LevelManager();
  if (!data) return false;
  // Without a LevelManager the lookup uses level 0. The same number serves as key in both tables,
  // and LevelMode decides which one is read.
  const int level = levels ? levels->CurLoadLevel() : 0;
  const ::GameManager* manager = GameCore::Game::GameManager();
  const bool endless = manager && manager->LevelMode == E_LevelMode::Endless;
  if (endless) {
    auto it = data->AllEndessLevelDict().find(level);
    if (it == data->AllEndessLevelDict().end()) return false;
    gameImgPath = it->second.GameImgPath;
    bgImgPath = it->second.BgImgPath;
    return true;
  }
  auto it = data->AllLevelDict().find(level);
  if (it == data->AllLevelDict().end()) return false;
  gameImgPath = it->second.GameImgPath;
  bgImgPath = it->second.BgImgPath;
  return true;
}

void GroundController::Awake() {
  _camreaController = GetComponent<CameraController>();
  std::string bgImgPath;
  if (!LoadedLevelPaths(_spritePath, bgImgPath)) _spritePath.clear();
  if (_BgCanvas) _BgCanvas->SetActive(false);
  // A controller already on the object is kept, so there is no second one.
  if (!GetComponent<SkyBoxController>()) gameObject()->AddComponent<SkyBoxController>();
}

void GroundController::createBg(const std::string& path, std::map<int, Engine::Ref<BgRoll>>& container,
                                const std::string& name) {
  GameCore::ResManager* res = GameCore::ResManager::Instance();
  Engine::GameObject* original = res ? res->SyncLoadAsset<Engine::GameObject>(path) : nullptr;
  if (!original || !_BgCanvas) return;
  // The two parts are joined with nothing between them, so the table's path must bring its own
  // separator.
  Engine::Sprite* sprite = res->SyncLoadAsset<Engine::Sprite>(_spritePath + name);
  for (int key = 0; key < rollCount; ++key) {
    Engine::GameObject* strip = Engine::Instantiate(*original, _BgCanvas->transform());
    if (!strip) continue;
    if (auto* image = strip->GetComponent<Engine::Image>()) image->sprite = sprite;
    if (auto* roll = strip->GetComponent<BgRoll>()) {
      // BgRoll::Start shifts the strip by Ranked times its width, so the rank must be set before
      // that runs. Two strips 20 wide end up 20 apart. _spriteRelevancy is not set here, and a
      // strip without it does not move back behind another.
      roll->Ranked = key;
      container[key] = roll;
    }
  }
}

void GroundController::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_BackGround", _BackGround)("_BgCanvas", _BgCanvas)("rollCount", rollCount);
}

}  // namespace GameCode
