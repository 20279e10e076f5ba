#include "level/GroundController.h"

#include "config/EndLessLevelInfo.h"
#include "config/GameDataManager.h"
#include "config/LevelInfo.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "level/CameraController.h"
#include "level/LevelManager.h"
#include "level/SkyBoxController.h"

namespace GameCode {

REGISTER_COMPONENT(GroundController, "GameCode.GroundController");

bool GroundController::LoadedLevelPaths(std::string& gameImgPath, std::string& bgImgPath) {
  GameDataManager* data = GameDataManager::GetInstance();
  LevelManager* levels = GameCore::Game::LevelManager();
  if (!data) return false;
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
  if (!GetComponent<SkyBoxController>()) gameObject()->AddComponent<SkyBoxController>();
}

void GroundController::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_BgCanvas", _BgCanvas)("rollCount", rollCount);
}

}  // namespace GameCode
