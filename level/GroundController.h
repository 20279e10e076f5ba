#pragma once
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}

namespace GameCode {

class BgRoll;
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
  // Rows of scrolling strips by rank, filled by createBg.
  std::map<int, Engine::Ref<BgRoll>> _Cloud, _Cloud_2, _Mountain, _Snowfield;

  const std::string& spritePath() const { return _spritePath; }
  CameraController* camreaController() const { return _camreaController.get(); }

  // The loaded level's pictures: `GameImgPath` and `BgImgPath` of its table row (the
  // endless table in endless mode); false when the tables have no such row.
  static bool LoadedLevelPaths(std::string& gameImgPath, std::string& bgImgPath);

  // Builds one row of `rollCount` strips under the background canvas: copies of the
  // template at `path`, each showing the picture set's sprite `name` and ranked by its
  // place in the row, kept in `container` by rank.
  void createBg(const std::string& path, std::map<int, Engine::Ref<BgRoll>>& container, const std::string& name);

  void Awake() override;
  void Describe(Engine::Fields& fields) override;

 private:
  Engine::Ref<Engine::GameObject> _BackGround;
  Engine::Ref<Engine::GameObject> _BgCanvas;
  Engine::Ref<CameraController> _camreaController;
  std::string _spritePath;
};

}  // namespace GameCode
