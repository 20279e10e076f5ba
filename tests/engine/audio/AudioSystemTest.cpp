// What a playing source sounds like, frame after frame, as its settings change or stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixBus.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

class AudioSystemTest : public TestSupport::EngineTest {
 protected:
  // The loudest sample of the second half of the last frame heard (gains glide for 5 ms).
  float LastLevel(const AudioSystem& system) const {
    const auto& heard = system.captured();
    // A frame at 60 a second is 44100 / 60 = 735 samples for each of two channels, 1470 in all, so
    // half is 735. The min keeps the start index from wrapping when less was heard; an empty
    // capture gives 0.
    const size_t half = std::min(heard.size(), size_t{2 * 44100 / 120});
    float loudest = 0;
    for (size_t i = heard.size() - half; i < heard.size(); ++i) loudest = std::max(loudest, std::fabs(heard[i]));
    return loudest;
  }
};

TEST_F(AudioSystemTest, ASteadySoundStaysAsItIsAndEveryChangeIsHeard) {
  // A flat wave, so the peak is 0.5 times the gain at any playback position or pitch.
  AudioClip clip("Hum", std::vector<float>(44100, 0.5f), 44100, true);
  AudioMixerGroup music("Music", nullptr);
  auto* source = GameObject::Create("Hum")->AddComponent<AudioSource>();
  source->clip = &clip;
  source->loop = true;
  source->outputAudioMixerGroup = &music;
  AudioMixBus ear;
  AudioSystem& system = Runtime::Get().GetSubsystem<AudioSystem>();
  system.SetCapture(&ear);
  source->Play();

  struct Step {
    const char* what;
    std::function<void()> change;
    float level;
  };
  // Steps build on one another: the volume stays at one half to the end. At -20 dB the group
  // multiplies by 0.1, giving 0.5 * 0.5 * 0.1 = 0.025.
  const std::vector<Step> steps{
      {"playing", [] {}, 0.5f},
      {"unchanged", [] {}, 0.5f},
      {"half volume", [&] { source->volume = 0.5f; }, 0.25f},
      {"still half", [] {}, 0.25f},
      {"group at -20 dB", [&] { music.SetVolumeDb(-20); }, 0.025f},
      {"group back", [&] { music.SetVolumeDb(0); }, 0.25f},
      {"paused", [&] { source->Pause(); }, 0.0f},
      {"still paused", [] {}, 0.0f},
      {"playing again", [&] { source->UnPause(); }, 0.25f},
      {"higher pitch, same level", [&] { source->pitch = 2; }, 0.25f},
  };
  for (const Step& step : steps) {
    step.change();
    // Three frames are 50 ms, long enough for a 5 ms glide to finish before the level is read.
    Frames(3);
    EXPECT_NEAR(LastLevel(system), step.level, 0.005f) << step.what;
  }
  // The system keeps a pointer to the local bus, so it must let go before the bus leaves scope.
  system.SetCapture(nullptr);
}

}  // namespace
