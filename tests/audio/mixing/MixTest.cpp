// The mix: distance, groups, pitch and the limiter.
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixBus.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace {

using Engine::AudioMixBus;
using Engine::VoiceCommand;

// The phase grows by 0.05 radians per sample, so one period is about 126 samples, with the crest
// near sample 31 and the trough near 94. The samples are shared and constant, so many voices can
// play one buffer.
std::shared_ptr<const std::vector<float>> Tone(size_t n, float amplitude) {
  std::vector<float> s(n);
  for (size_t i = 0; i < n; ++i) s[i] = amplitude * std::sin(i * 0.05f);
  return std::make_shared<const std::vector<float>>(std::move(s));
}

// Both channels get the same gain, so checks that read a single channel hold for the other too.
VoiceCommand Play(std::uint32_t id, std::shared_ptr<const std::vector<float>> clip, float gain, float pitch = 1,
                  bool loop = false) {
  VoiceCommand c;
  c.kind = VoiceCommand::Kind::Play;
  c.voice = id;
  c.samples = std::move(clip);
  c.gainLeft = c.gainRight = gain;
  c.pitch = pitch;
  c.loop = loop;
  return c;
}

// Largest absolute sample over both channels; an empty buffer gives 0.
float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

TEST(MixBus, ManyLoudSoundsAreHeldUnderTheCeilingWithoutWrapping) {
  AudioMixBus bus;
  auto loud = Tone(44100, 0.9f);
  std::vector<VoiceCommand> play;
  for (std::uint32_t v = 1; v <= 16; ++v) play.push_back(Play(v, loud, 1, 1, true));
  bus.Apply(play);
  // Interleaved stereo: the buffer holds two floats per frame while Render counts frames, so the
  // left sample of frame n is out[2 * n].
  std::vector<float> out(2 * 4410);
  bus.Render(out.data(), 4410);
  EXPECT_LE(Peak(out), AudioMixBus::kCeiling);
  EXPECT_GT(Peak(out), 0.8f);  // turned down, not silenced
  // Sixteen voices in phase at 0.9 add up to 14.4. Bringing that down even to 1.0 needs a gain of
  // about 0.07.
  EXPECT_LT(bus.limiterGain(), 0.1f);
  // The shape survives: the sum still follows the sine's sign.
  EXPECT_GT(out[2 * 30], 0.0f);
  // Frame 30 is at phase 1.5, close to the crest, and frame 90 at 4.5, close to the trough. A sum
  // that wrapped around could come out with the wrong sign.
  EXPECT_LT(out[2 * 90], 0.0f);
}

TEST(MixBus, AQuietSoundPassesUntouchedAndPitchSetsItsLength) {
  AudioMixBus bus;
  // At pitch 2 each output frame advances two samples, so 4410 samples last 2205 frames.
  bus.Apply(std::vector{Play(1, Tone(4410, 0.3f), 1, 2.0f)});
  std::vector<float> out(2 * 4410);
  bus.Render(out.data(), 4410);
  EXPECT_NEAR(Peak(out), 0.3f, 0.01f);
  EXPECT_FLOAT_EQ(bus.limiterGain(), 1.0f);
  // At double speed the clip is over in half its length.
  EXPECT_GT(std::fabs(out[2 * 2000]) + std::fabs(out[2 * 2010]), 0.0f);
  // Frame 2300 would need sample 4600, past the clip's end. Above, two frames are added because
  // one may fall near a zero crossing: frame 2010 reads sample 4020, where the sine is only about
  // -0.06.
  EXPECT_EQ(out[2 * 2300], 0.0f);
  // A voice that reaches its end is dropped by the bus without a stop command.
  EXPECT_EQ(bus.voiceCount(), 0);
}

TEST(MixBus, PauseHoldsEveryVoiceInPlace) {
  AudioMixBus bus;
  bus.Apply(std::vector{Play(1, Tone(44100, 0.5f), 1)});
  std::vector<float> out(2 * 100);
  bus.SetPaused(true);
  bus.Render(out.data(), 100);
  EXPECT_EQ(Peak(out), 0.0f);
  bus.SetPaused(false);
  // A hundred frames take in the tone's crest near sample 31, so a voice that goes on from its
  // start is clearly above the threshold.
  bus.Render(out.data(), 100);
  EXPECT_GT(Peak(out), 0.05f);
  EXPECT_EQ(bus.voiceCount(), 1);
}

// Linear roll-off between the two distances, for a fully positioned source.
struct RolloffCase {
  const char* name;
  float distance;
  // 0 ignores distance, 1 applies the roll-off in full, and values between mix the two.
  float blend;
  // The effective volume, with the source's own volume of 0.8 already multiplied in.
  float expected;
};

class RolloffTest : public TestSupport::EngineTest, public ::testing::WithParamInterface<RolloffCase> {};

TEST_P(RolloffTest, VolumeFallsLinearlyBetweenMinAndMaxDistance) {
  Engine::GameObject* ear = Engine::GameObject::Create("Ear");
  ear->AddComponent<Engine::AudioListener>();
  Engine::GameObject* go = Engine::GameObject::Create("Source");
  go->transform()->SetPosition({GetParam().distance, 0, 0});
  auto* s = go->AddComponent<Engine::AudioSource>();
  s->minDistance = 10;
  s->maxDistance = 30;
  s->spatialBlend = GetParam().blend;
  s->volume = 0.8f;
  // At distance 20 the roll-off is (30 - 20) / (30 - 10) = 0.5, and 0.8 * 0.5 = 0.4. Half blended
  // at distance 30, the flat half still counts in full: 0.8 * (0.5 * 1 + 0.5 * 0) = 0.4.
  EXPECT_NEAR(s->EffectiveVolume(), GetParam().expected, 1e-4f);
}

// The case name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Audio, RolloffTest,
                         ::testing::Values(RolloffCase{"Inside", 5, 1, 0.8f}, RolloffCase{"AtMin", 10, 1, 0.8f},
                                           RolloffCase{"Halfway", 20, 1, 0.4f}, RolloffCase{"AtMax", 30, 1, 0.0f},
                                           RolloffCase{"Beyond", 90, 1, 0.0f}, RolloffCase{"FlatIgnoresDistance", 90, 0, 0.8f},
                                           RolloffCase{"HalfBlended", 30, 0.5f, 0.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

class GroupTest : public TestSupport::EngineTest {};

TEST_F(GroupTest, DecibelsChainThroughParentsAndMinusEightyIsSilence) {
  UseScratchAssets();
  WriteFile("Mixer.json", R"({"groups": [{"name": "Master", "volume": -6}, {"name": "Music", "volume": -6}],
                              "exposed": {"MusicVolume": "Music"}})");
  Engine::AudioMixer* mixer = Engine::Resources::Load<Engine::AudioMixer>("Mixer");
  ASSERT_NE(mixer, nullptr);
  Engine::AudioMixerGroup* music = mixer->FindGroup("Music");
  // Music names no parent, yet Master's level is expected in its gain: -6 and -6 add to -12 dB, a
  // factor of about 0.25.
  EXPECT_NEAR(music->Gain(), std::pow(10.0f, -12.0f / 20), 1e-4f);
  EXPECT_TRUE(mixer->SetFloat("MusicVolume", -80));
  // Compared exactly: the plain decibel formula would leave 0.0001 at -80 dB, so silence has to be
  // a case of its own.
  EXPECT_EQ(music->Gain(), 0.0f);
  EXPECT_FALSE(mixer->SetFloat("NoSuchParameter", 0));
  WriteFile("Broken.json", R"({"groups": [{"name": "A"}, {"name": "B", "parent": "C"}]})");
  TestSupport::LogCapture log;
  // One unknown parent rejects the whole mixer; the valid group A is not returned alone.
  EXPECT_EQ(Engine::Resources::Load<Engine::AudioMixer>("Broken"), nullptr);
  EXPECT_TRUE(log.Contains("group \"B\" names a parent"));
}

}  // namespace
