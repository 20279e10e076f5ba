#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}

namespace GameCode {

class CameraController;
struct LevelInfo;
struct EndLessLevelInfo;

// On a level's camera: picks the loaded level's picture set (its `GameImgPath`) and
// brings the sky (SkyBoxController), whose look the level's `BgImgPath` chooses. Both
// come from the level table, or from the endless table on an endless map.
class GroundController : public Engine::Behaviour {
 public:
  static constexpr const char* str_bg = "bg";
  static constexpr const char* str_dimian = "dimian";
  static constexpr const char* str_shan = "shan";
  static constexpr const char* str_yun1 = "yun1";
  static constexpr const char* str_yun2 = "yun2";

  int rollCount = 2;

  const std::string& spritePath() const { return _spritePath; }
  CameraController* camreaController() const { return _camreaController.get(); }

  // The loaded level's pictures: `GameImgPath` and `BgImgPath` of its table row (the
  // endless table in endless mode); false when the tables have no such row.
  static bool LoadedLevelPaths(std::string& gameImgPath, std::string& bgImgPath);

  void Awake() override;
  void Describe(Engine::Fields& fields) override;

 private:
  Engine::Ref<Engine::GameObject> _BgCanvas;
  Engine::Ref<CameraController> _camreaController;
  std::string _spritePath;
};

}  // namespace GameCode
