/*
 * Drives the life of a sound source and works out how loud the listener hears it. Play, Stop and
 * Pause change flags and queue stops; AudioSystem::LateFrame later reads the flags, submits the
 * commands to the device and runs the clock. A source joins AudioSystem when enabled and leaves
 * when disabled, which also stops it. The voice number ties commands to one playback, and 0 means
 * there is none.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Engine {

REGISTER_COMPONENT(AudioSource, "Engine.AudioSource");
REGISTER_COMPONENT(AudioListener, "Engine.AudioListener");

void AudioSource::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  AudioSystem& system = Runtime::Get().GetSubsystem<AudioSystem>();
  // Must come before voice_ is overwritten: afterwards the old playback's number is lost and
  // nothing could stop it.
  if (voice_) system.QueueStop(voice_);
  voice_ = system.NewVoice();
  time_ = 0;
  playing_ = true;
  paused_ = false;
  pendingPlay_ = true;
}

void AudioSource::Stop() {
  if (voice_)
    if (AudioSystem* system = Runtime::Get().FindSubsystem<AudioSystem>()) system->QueueStop(voice_);
  voice_ = 0;
  playing_ = false;
  paused_ = false;
  pendingPlay_ = false;
  time_ = 0;
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

float AudioSource::EffectiveVolume() const {
  float v = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (AudioMixerGroup* group = outputAudioMixerGroup.get()) v *= group->Gain();
  v *= AudioListener::volume();
  if (spatialBlend > 0) {
    float attenuation = 1;
    AudioSystem* system = Runtime::Get().FindSubsystem<AudioSystem>();
    if (AudioListener* listener = system ? system->listener() : nullptr) {
      const float d = (transform()->position() - listener->transform()->position()).magnitude();
      // Distances of 1 and 500 give a source 250.5 away (500 - 250.5) / 499 = 0.5.
      const float lo = std::max(0.0f, minDistance), hi = std::max(lo + 1e-4f, maxDistance);
      attenuation = d <= lo ? 1.0f : d >= hi ? 0.0f : (hi - d) / (hi - lo);
    }
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    v *= 1 - blend + blend * attenuation;
  }
  return v;
}

void AudioSource::Awake() {
  if (playOnAwake) pendingPlay_ = false;  // OnEnable starts it
}

void AudioSource::OnEnable() {
  Runtime::Get().GetSubsystem<AudioSystem>().Add(*this);
  registered_ = true;
  // OnDisable has cleared playing_, so enabling the source again restarts the clip from 0.
  if (playOnAwake && !playing_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (registered_)
    if (AudioSystem* system = Runtime::Get().FindSubsystem<AudioSystem>()) system->Remove(*this);
  registered_ = false;
}

void AudioSource::OnDestroy() {
  // OnDisable clears registered_, so a source that was disabled earlier is not torn down twice.
  if (registered_) OnDisable();
}

void AudioSource::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("clip", clip)("volume", volume)("pitch", pitch)("loop", loop)("playOnAwake", playOnAwake)("mute", mute)(
      "spatialBlend", spatialBlend)("minDistance", minDistance)("maxDistance", maxDistance);
}

void AudioListener::OnEnable() { Runtime::Get().GetSubsystem<AudioSystem>().AddListener(*this); }

void AudioListener::OnDisable() {
  if (AudioSystem* system = Runtime::Get().FindSubsystem<AudioSystem>()) system->RemoveListener(*this);
}

}  // namespace Engine
