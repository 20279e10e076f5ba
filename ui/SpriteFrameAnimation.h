#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine

namespace GameCore {

// Frame-by-frame animation of a UI image: at most one frame step per rendered frame.
class SpriteFrameAnimation : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::Image> ImageSource;
  int mCurFrame = 0;
  float mDelta = 0;
  float FPS = 5;
  std::vector<Engine::Ref<Engine::Sprite>> SpriteFrames;
  bool IsPlaying = false;
  bool Foward = true;
  bool AutoPlay = false;
  bool Loop = false;

  int FrameCount() const { return static_cast<int>(SpriteFrames.size()); }

  void Play();
  void PlayReverse();
  void Pause();
  void Resume();
  void Stop();
  void Rewind();

  void Awake() override;
  void Start() override;
  void Update() override;
  void Describe(Engine::Fields& fields) override;

 private:
  void SetSprite(int index);
};

}  // namespace GameCore
