#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
}  // namespace

AudioSystem::AudioSystem() {
  AudioListener::ResetGlobals();
  AudioDevice::Get().EnsureOpen();
}

AudioSystem::~AudioSystem() {
  // A fresh runtime starts from silence; the device itself stays open for the process.
  AudioDevice::Get().StopAll();
  AudioDevice::Get().SetPaused(false);
}

void AudioSystem::Add(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::AddListener(AudioListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) { std::erase(listeners_, &listener); }

void AudioSystem::QueueStop(std::uint32_t voice) {
  VoiceCommand c;
  c.kind = VoiceCommand::Kind::Stop;
  c.voice = voice;
  commands_.push_back(std::move(c));
}

void AudioSystem::LateFrame() {
  const bool paused = AudioListener::pause();
  AudioDevice& device = AudioDevice::Get();
  if (paused != lastPause_) {
    device.SetPaused(paused);
    if (capture_) capture_->SetPaused(paused);
    lastPause_ = paused;
  }
  const float dt = paused ? 0.0f : Time::unscaledDeltaTime();
  // Without a device or a capture nothing would play the samples: the clip's sound is
  // not even rendered (a headless run still keeps every source's clock below).
  const bool heard = device.isOpen() || capture_;
  const AudioListener* ear = listener();
  // Where the listener is, read once and only if a positioned sound asks.
  Vector3 earAt{0, 0, 0};
  bool earRead = false;

  for (AudioSource* s : sources_) {
    if (!s->playing_) continue;
    AudioClip* clip = s->clip.get();
    if (!clip) {
      s->Stop();
      continue;
    }
    const float pitch = std::clamp(s->pitch, 0.05f, 4.0f);
    VoiceCommand c;
    c.voice = s->voice_;
    c.pitch = pitch;
    c.paused = s->paused_;
    const float v = s->EffectiveVolume();
    // Positioned sounds lean towards their side of the listener.
    float pan = 0;
    if (s->spatialBlend > 0 && ear) {
      if (!earRead) {
        earAt = ear->transform()->position();
        earRead = true;
      }
      const float dx = s->transform()->position().x - earAt.x;
      pan = std::clamp(dx / std::max(1e-3f, s->maxDistance), -1.0f, 1.0f) * std::clamp(s->spatialBlend, 0.0f, 1.0f) * 0.8f;
    }
    c.gainLeft = v * std::min(1.0f, 1.0f - pan);
    c.gainRight = v * std::min(1.0f, 1.0f + pan);
    const bool changed = s->sentVoice_ != c.voice || !SameBits(s->sentLeft_, c.gainLeft) ||
                         !SameBits(s->sentRight_, c.gainRight) || !SameBits(s->sentPitch_, c.pitch) ||
                         s->sentPaused_ != c.paused;
    s->sentVoice_ = c.voice;
    s->sentLeft_ = c.gainLeft;
    s->sentRight_ = c.gainRight;
    s->sentPitch_ = c.pitch;
    s->sentPaused_ = c.paused;
    if (s->pendingPlay_) {
      c.kind = VoiceCommand::Kind::Play;
      if (heard) c.samples = clip->data();
      c.frequency = clip->frequency();
      c.loop = s->loop;
      s->pendingPlay_ = false;
      commands_.push_back(std::move(c));
    } else if (changed) {
      // Updates only set values: one that changes nothing is not sent.
      commands_.push_back(std::move(c));
    }
    // The clock of the source, on real time as the device plays it.
    if (!s->paused_) {
      s->time_ += dt * pitch;
      if (s->time_ >= clip->length()) {
        if (s->loop) {
          s->time_ = clip->length() > 0 ? std::fmod(s->time_, clip->length()) : 0.0f;
        } else {
          s->playing_ = false;
          s->time_ = 0;
          QueueStop(s->voice_);
          s->voice_ = 0;
        }
      }
    }
  }
  device.Submit(commands_);
  if (capture_) {
    capture_->Apply(commands_);
    captureDebt_ += Time::unscaledDeltaTime() * capture_->outputRate();
    const int frames = static_cast<int>(captureDebt_);
    captureDebt_ -= frames;
    const size_t at = captured_.size();
    captured_.resize(at + static_cast<size_t>(frames) * 2);
    capture_->Render(captured_.data() + at, frames);
  }
  commands_.clear();
}

}  // namespace Engine
