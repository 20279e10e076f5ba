#pragma once
#include <optional>
#include <random>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Material;
class Skybox;
}  // namespace Engine

namespace GameCode {

class PlayerCarController;

// The level's sky: "Materials/Skybox/Skybox_" + n, where n is the number after the last
// "_" of the level's `BgImgPath`, started at a random turn and turned on while the car
// drives: forward turns it one way, reversing the other, a crawl not at all.
class SkyBoxController : public Engine::Behaviour {
 public:
  // A string made once: the material's values are looked up by it every frame.
  static inline const std::string _rotate{"_Rotation"};
  static constexpr const char* kMaterialPrefix = "Materials/Skybox/Skybox_";
  // Speeds at or below this leave the sky still.
  static constexpr float kStillSpeed = 0.5f;

  float _rotateSpeed = 2;

  // The sky number of a picture path ("Sprites/Levels/LevelBg_03" gives 3); none when
  // the part after the last "_" of its file name is not a whole number.
  static std::optional<int> SkyIndexOf(const std::string& bgImgPath);

  Engine::Skybox* skybox() const { return _skybox.get(); }
  // Whether the sky was set up from the level (false: the scene's sky stays, unturned).
  bool IsReady() const { return _ready; }

  void Awake() override;
  void Update() override;

 private:
  Engine::Ref<PlayerCarController> _carController;
  Engine::Ref<Engine::Skybox> _skybox;
  Engine::Material* _material = nullptr;  // resources live for the whole run
  bool _ready = false;
};

}  // namespace GameCode
