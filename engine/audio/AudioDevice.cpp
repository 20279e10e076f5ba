/*
 * Opens the sound card and hands it the mix from the bus. The game thread sends commands through
 * Submit, while SDL's audio thread calls Feed to render the next block; the mutex guards the bus
 * between them. EnsureOpen has to succeed first, since Submit and SetPaused do nothing on a closed
 * device.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Debug.h"

namespace Engine {

namespace {
// Said once per process, however often the game asks for a device.
bool g_toldSilent = false;

void TellSilent(const std::string& why) {
  if (g_toldSilent) return;
  g_toldSilent = true;
  Debug::Log("No sound device (" + why + "): the game runs silent");
}
}  // namespace

AudioDevice& AudioDevice::Get() {
  static AudioDevice* device = new AudioDevice();  // never destroyed: the mixer thread may outlive statics
  return *device;
}

bool AudioDevice::EnsureOpen() {
  if (open_ || tried_) return open_;
  // Set before the attempt, so a failure is remembered and later calls return false at once until
  // Close clears it.
  tried_ = true;
  const char* asked = std::getenv("SDL_AUDIODRIVER");
  if (asked && std::strcmp(asked, "dummy") == 0) {
    TellSilent("SDL_AUDIODRIVER=dummy");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    TellSilent(SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    TellSilent(Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int rate = 44100, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&rate, &format, &channels);
  // Feed writes two channels of either 16-bit integers or floats, so any other layout is refused
  // here.
  if (channels != 2 || (format != AUDIO_S16SYS && format != AUDIO_F32SYS)) {
    TellSilent("the device wants an unusual sample format");
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    bus_ = AudioMixBus(rate);
    toFloat_ = format == AUDIO_F32SYS;
  }
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "";
  open_ = true;
  // Hooked last, because Feed may run at once and reads the bus and the sample format set above.
  Mix_HookMusic(&AudioDevice::Feed, this);
  Debug::Log("Sound on " + driver_ + " at " + std::to_string(rate) + " Hz");
  return true;
}

void AudioDevice::Close() {
  if (open_) {
    // Done without holding the mutex: SDL waits for a running callback here, and Feed needs the
    // mutex to finish, so locking first could deadlock.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  std::lock_guard lock(mutex_);
  bus_.Clear();
  open_ = false;
  tried_ = false;
}

void AudioDevice::Feed(void* self, unsigned char* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  const int sampleBytes = device->toFloat_ ? 4 : 2;
  // Two channels per frame: 4096 bytes of 16-bit samples are 4096 / 4 = 1024 frames.
  const int frames = bytes / (2 * sampleBytes);
  std::lock_guard lock(device->mutex_);
  device->buffer_.resize(static_cast<size_t>(frames) * 2);
  device->bus_.Render(device->buffer_.data(), frames);
  if (device->toFloat_) {
    std::memcpy(stream, device->buffer_.data(), static_cast<size_t>(frames) * 2 * sizeof(float));
  } else {
    auto* out = reinterpret_cast<Sint16*>(stream);
    for (int i = 0; i < frames * 2; ++i)
      out[i] = static_cast<Sint16>(std::lround(std::clamp(device->buffer_[i], -1.0f, 1.0f) * 32767.0f));
  }
}

void AudioDevice::Submit(std::span<const VoiceCommand> commands) {
  if (!open_ || commands.empty()) return;
  std::lock_guard lock(mutex_);
  bus_.Apply(commands);
}

void AudioDevice::SetPaused(bool paused) {
  if (!open_) return;
  std::lock_guard lock(mutex_);
  bus_.SetPaused(paused);
}

void AudioDevice::StopAll() {
  std::lock_guard lock(mutex_);
  bus_.Clear();
}

}  // namespace Engine
