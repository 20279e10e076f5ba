/*
 * Steps an image through a list of sprites at a set rate. Awake finds the image, Start applies
 * autoplay, and the playback methods set the flags and frame index that Update reads. Update
 * gathers elapsed time and, when a step is due, moves the index and passes it to SetSprite.
 */
#include "ui/SpriteFrameAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace GameCore {

REGISTER_COMPONENT(SpriteFrameAnimation, "GameCore.SpriteFrameAnimation");

void SpriteFrameAnimation::Describe(Engine::Fields& fields) {
  Engine::Behaviour::Describe(fields);
  fields("FPS", FPS)("SpriteFrames", SpriteFrames)("Foward", Foward)("AutoPlay", AutoPlay)("Loop", Loop);
}

void SpriteFrameAnimation::Awake() { ImageSource = GetComponent<Engine::Image>(); }

void SpriteFrameAnimation::Start() {
  IsPlaying = AutoPlay;
  if (AutoPlay) Foward = true;
}

void SpriteFrameAnimation::Play() {
  IsPlaying = true;
  Foward = true;
}

void SpriteFrameAnimation::PlayReverse() {
  IsPlaying = true;
  Foward = false;
}

void SpriteFrameAnimation::Pause() { IsPlaying = false; }
void SpriteFrameAnimation::Resume() { IsPlaying = true; }

void SpriteFrameAnimation::Stop() {
  mCurFrame = 0;
  SetSprite(0);
  IsPlaying = false;
}

void SpriteFrameAnimation::Rewind() {
  mCurFrame = 0;
  SetSprite(0);
  IsPlaying = true;
  Foward = true;
}

void SpriteFrameAnimation::SetSprite(int index) {
  // An animation without frames has nothing to show.
  if (index < 0 || index >= FrameCount() || !ImageSource) return;
  ImageSource->sprite = SpriteFrames[static_cast<size_t>(index)];
  ImageSource->SetNativeSize();
}

void SpriteFrameAnimation::Update() {
  if (!IsPlaying || FrameCount() == 0) return;
  mDelta += Engine::Time::deltaTime();
  // At FPS 5 a step waits for more than 0.2 s. The reset below drops any excess, so a long frame
  // still moves one step.
  if (FPS <= 0 || mDelta <= 1.0f / FPS) return;
  mCurFrame += Foward ? 1 : -1;
  mDelta = 0;
  if (mCurFrame >= FrameCount()) {
    // The index stays one past the end: after 4 frames it is 4, and PlayReverse then steps to 3.
    if (!Loop) {
      IsPlaying = false;
      return;
    }
    mCurFrame = 0;
  }
  if (mCurFrame < 0) {
    if (!Loop) {
      IsPlaying = false;
      return;
    }
    mCurFrame = FrameCount() - 1;
  }
  SetSprite(mCurFrame);
}

}  // namespace GameCore
