#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

enum class AudioRolloffMode { Linear = 0 };

// Plays a clip: 2D (spatialBlend 0) or positioned (1) with linear roll-off from full
// volume at minDistance to silence at maxDistance from the listener, through a mixer
// group. Its play time runs on real time, so a sound ends on time even in slow motion.
class AudioSource final : public Behaviour {
 public:
  Ref<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  float spatialBlend = 0;
  float minDistance = 1;
  float maxDistance = 500;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Linear;
  Ref<AudioMixerGroup> outputAudioMixerGroup;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return playing_ && !paused_; }
  // Seconds into the clip.
  float time() const { return time_; }

  // What the listener hears of it now: the volume after distance and group, 0..1.
  float EffectiveVolume() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Describe(Fields& fields) override;

 private:
  friend class AudioSystem;
  std::uint32_t voice_ = 0;
  float time_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool pendingPlay_ = false;
  // What the mixer was last told for voice sentVoice_: an unchanged sound sends nothing.
  std::uint32_t sentVoice_ = 0;
  float sentLeft_ = 0, sentRight_ = 0, sentPitch_ = 0;
  bool sentPaused_ = false;
  bool registered_ = false;
};

}  // namespace Engine
