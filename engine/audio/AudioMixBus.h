#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

// What the game asks of one playing sound, sent to the mixer once a frame.
struct VoiceCommand {
  enum class Kind { Play, Update, Stop };
  Kind kind = Kind::Update;
  std::uint32_t voice = 0;
  std::shared_ptr<const std::vector<float>> samples;  // Play only
  int frequency = 44100;                              // Play only
  bool loop = false;                                  // Play only
  float startSeconds = 0;                             // Play only: where in the clip to begin
  float gainLeft = 1, gainRight = 1, pitch = 1;
  bool paused = false;
};

// The software mix: voices of mono clips resampled to the output rate by their pitch,
// summed into stereo, through a master limiter so that a pile of loud sounds is turned
// down smoothly instead of clipping. No SDL here: the device, tests and benchmarks
// share it.
class AudioMixBus {
 public:
  explicit AudioMixBus(int outputRate = 44100);

  void Apply(std::span<const VoiceCommand> commands);
  // Interleaved stereo floats, `frames` frames; every sample lies inside [-1, 1].
  void Render(float* stereo, int frames);
  // While paused the output is silence and every voice keeps its place.
  void SetPaused(bool paused) { paused_ = paused; }
  void Clear() { voices_.clear(); }

  int outputRate() const { return rate_; }
  int voiceCount() const { return static_cast<int>(voices_.size()); }
  // The master gain the limiter applies now (1 = untouched).
  float limiterGain() const { return limiterGain_; }

  // The highest the mix may reach: about -1 dBFS.
  static constexpr float kCeiling = 0.89f;

 private:
  struct Voice {
    std::uint32_t id;
    std::shared_ptr<const std::vector<float>> samples;
    double position;  // in source samples
    double step;      // source samples per output sample at pitch 1
    bool loop;
    float gainLeft, gainRight, pitch;
    float curLeft, curRight;  // smoothed towards the targets, so volume changes never click
    bool paused;
  };
  Voice* Find(std::uint32_t id);

  std::vector<Voice> voices_;
  std::vector<float> scratch_;
  int rate_;
  float limiterGain_ = 1;
  bool paused_ = false;
};

}  // namespace Engine
