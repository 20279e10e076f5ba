#pragma once
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioMixBus.h"

namespace Engine {

// The sound card through SDL2_mixer: it opens the device and feeds it our own mix.
// There is one per process. Without a device (none found, or SDL's dummy driver) the
// game runs silent, says so once in the log, and every command is dropped.
class AudioDevice {
 public:
  static AudioDevice& Get();

  // Opens the device on first use; true when sound reaches one.
  bool EnsureOpen();
  bool isOpen() const { return open_; }
  // Closes it (tests that switch SDL's driver open it again afterwards).
  void Close();
  int outputRate() const { return bus_.outputRate(); }
  const std::string& driver() const { return driver_; }

  // One batch of commands, taken by the mixer thread at once.
  void Submit(std::span<const VoiceCommand> commands);
  void SetPaused(bool paused);
  void StopAll();

 private:
  AudioDevice() = default;
  static void Feed(void* self, unsigned char* stream, int bytes);

  std::mutex mutex_;
  AudioMixBus bus_;
  std::vector<float> buffer_;
  std::string driver_;
  bool open_ = false;
  bool tried_ = false;
  bool toFloat_ = false;
};

}  // namespace Engine
