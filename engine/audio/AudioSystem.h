#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioMixBus.h"
#include "engine/core/Subsystem.h"

namespace Engine {

class AudioListener;
class AudioSource;

// Joins the frame: after LateUpdate it works out what every playing source sounds like
// from the listener (distance, group volumes, pause) and sends one batch to the device.
class AudioSystem final : public Subsystem {
 public:
  AudioSystem();
  ~AudioSystem() override;
  int Order() const override { return 100; }
  void LateFrame() override;

  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);
  AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

  void QueueStop(std::uint32_t voice);
  std::uint32_t NewVoice() { return ++nextVoice_; }

  // Also mixes every frame's sound here, in step with the frame: benchmarks and tests
  // hear the game without a device. Null stops it.
  void SetCapture(AudioMixBus* bus) { capture_ = bus; }
  const std::vector<float>& captured() const { return captured_; }
  void ClearCaptured() { captured_.clear(); }

 private:
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<VoiceCommand> commands_;
  std::vector<float> captured_;
  AudioMixBus* capture_ = nullptr;
  double captureDebt_ = 0;
  static inline std::uint32_t nextVoice_ = 0;  // the device outlives runtimes
  bool lastPause_ = false;
};

}  // namespace Engine
