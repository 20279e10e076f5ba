#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
}

namespace GameCode {

// The chest of the chest screen, drawn as parts (glow, body, lid, lock) and opened by
// tweens. Like an animation player it has one animation ("1", the opening), skins "1"
// to "3" (wood, silver, gold) and a time scale: at 0 it holds the first frame.
class OpenReWrdsChest : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::Image> glow, body, lid, lockImage;
  // How far the lid opens, degrees.
  float lidOpenAngle = 68;
  float openSeconds = 0.45f;

  void SetSkin(const std::string& skin);
  const std::string& Skin() const { return _skin; }
  // Back to the first frame of the opening.
  void SetAnimation(const std::string& name, bool loop);
  // 0 holds the animation; anything above plays it.
  void SetTimeScale(float timeScale);
  float TimeScale() const { return _timeScale; }
  bool IsOpened() const { return _opened; }

  void Update() override;
  void Describe(Engine::Fields& fields) override;

 private:
  void PlayOpening();

  std::string _skin = "3";
  float _timeScale = 1;
  bool _playing = false;
  bool _opened = false;
};

}  // namespace GameCode
