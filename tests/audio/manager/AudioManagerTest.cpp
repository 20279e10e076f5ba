// The game's audio manager, run inside the real game.
#include <algorithm>
#include <cmath>

#include "audio/AudioConfig.h"
#include "audio/GameAudioManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixBus.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "game/GameManager.h"
#include "vehicle/TrackTest.h"

namespace {

using GameCode::AudioClipType;
using GameCode::BgmType;
using GameCode::GameAudioManager;

// Audio() asks the game for its manager on each call, so it follows a relaunch. An AudioSource
// pointer kept by a test belongs to the run it was taken from.
class AudioManagerTest : public TestSupport::TrackTest {
 protected:
  // A returning player on the main menu.
  void StartMenu() {
    SkipFirstRun();
    Launch();
    // The manager is tested for null before its source, because the condition is already polled
    // while the game is still starting.
    ASSERT_TRUE(RunUntil([] { return Audio() && Audio()->bgmSource(); }, 900));
  }
  static GameAudioManager* Audio() { return GameCore::Game::AudioManager(); }
  static float Mixer(const char* parameter) {
    float db = 1;
    // An EXPECT inside a value-returning helper: an unknown parameter fails the test, yet the
    // caller still gets a number to compare.
    EXPECT_TRUE(Audio()->mixer()->GetFloat(parameter, db));
    return db;
  }
};

TEST_F(AudioManagerTest, TheMenuPlaysItsMusicAndALevelItsOwn) {
  StartMenu();
  Engine::AudioSource* music = Audio()->bgmSource();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop);
  EXPECT_EQ(music->clip->name(), "MainBGM");
  EXPECT_EQ(music->outputAudioMixerGroup.get(), Audio()->mixer()->FindGroup("Music"));
  // The level's music takes the same source.
  EXPECT_EQ(Audio()->PlayBGM(BgmType::LevelBGM), music);
  EXPECT_EQ(music->clip->name(), "LevelBGM");
  // A new clip starts at its beginning and does not inherit the position the menu music had
  // reached.
  EXPECT_FLOAT_EQ(music->time(), 0.0f);
}

// With no device and no capture, music plays on its clock but is never synthesised;
// once something listens, the next play renders it.
TEST_F(AudioManagerTest, MusicNobodyHearsIsNeverRendered) {
  StartMenu();
  Engine::AudioSource* music = Audio()->bgmSource();
  Frames(120);
  EXPECT_TRUE(music->isPlaying());
  // Frames advance the clock by 1/60 s, so 120 of them give about 2.0 s. The clip is at least 20 s
  // long, so the loop cannot have wrapped the position back.
  EXPECT_GT(music->time(), 1.9f);
  EXPECT_GE(music->clip->length(), 20.0f);
  EXPECT_FALSE(music->clip->rendered());

  Engine::AudioMixBus ear;
  Engine::AudioSystem& system = Engine::Runtime::Get().GetSubsystem<Engine::AudioSystem>();
  // The capture has to be in place before PlayBGM, since the clip is rendered by a play that has a
  // listener.
  system.SetCapture(&ear);
  Audio()->PlayBGM(BgmType::LevelBGM);
  Frames(30);
  // The bus is a local of this test, so the system must let go of its address before the test
  // returns. The captured samples are still read afterwards.
  system.SetCapture(nullptr);
  ASSERT_TRUE(music->clip->rendered());
  EXPECT_EQ(music->clip->data()->size(), music->clip->samples());
  float loudest = 0;
  for (float s : system.captured()) loudest = std::max(loudest, std::fabs(s));
  EXPECT_GT(loudest, 0.01f);
}

TEST_F(AudioManagerTest, TwoButtonPressesInAFrameTakeTwoSourcesAndOneClip) {
  StartMenu();
  Engine::AudioSource* a = Audio()->PlaySource(AudioClipType::Button);
  Engine::AudioSource* b = Audio()->PlaySource(AudioClipType::Button);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->clip.get(), b->clip.get());
  // Clips are shared by name: both sources and a direct lookup end at the same object.
  EXPECT_EQ(Audio()->GetClip("Button"), a->clip.get());
  Frames(1);
  EXPECT_TRUE(a->isPlaying() && b->isPlaying());
  // Counted while both sources are busy, so the baseline leaves them out and their return shows as
  // exactly two more.
  const size_t idle = Audio()->IdleSourceCount();
  // Waits for the clip's length plus 0.6 s, turned into frames. A 0.4 s clip would give (0.4 +
  // 0.6) * 60 = 60 frames. The margin leaves time for the sources to go back to the idle ones
  // after the sound ends.
  Frames(static_cast<int>((a->clip->length() + 0.6f) * 60));
  EXPECT_EQ(Audio()->IdleSourceCount(), idle + 2);
  // Warm: the next presses reuse them.
  EXPECT_EQ(Audio()->PlaySource(AudioClipType::Button) != nullptr, true);
  EXPECT_EQ(Audio()->IdleSourceCount(), idle + 1);
}

TEST_F(AudioManagerTest, TheSliderBelowItsRangeMutesTheMusic) {
  StartMenu();
  const auto [lo, hi] = Audio()->GetBGMMinAndMaxVolume();
  Audio()->UpdateBgmVolume(lo - 30);
  EXPECT_TRUE(Audio()->BgmMute());
  // While muted the two values differ on purpose: the slider's volume is held at the low end of
  // its range, but the mixer is sent -80 dB, which counts as silence.
  EXPECT_FLOAT_EQ(Audio()->GetCurBGMVolume(), lo);
  EXPECT_FLOAT_EQ(Mixer("BGMVolume"), -80.0f);
  EXPECT_FLOAT_EQ(Audio()->bgmSource()->EffectiveVolume(), 0.0f);
  // A value above the range is held at its top and also lifts the mute.
  Audio()->UpdateBgmVolume(hi + 5);
  EXPECT_FALSE(Audio()->BgmMute());
  EXPECT_FLOAT_EQ(Mixer("BGMVolume"), hi);
}

TEST_F(AudioManagerTest, VolumesAreKeptForTheNextLaunch) {
  StartMenu();
  // A first launch plays the configured volume, so the slider and the mixer agree.
  EXPECT_FLOAT_EQ(Mixer("BGMVolume"), Audio()->GetCurBGMVolume());
  Audio()->UpdateBgmVolume(-12);
  Audio()->UpdateSourceVolume(-40);  // the bottom: effects muted
  // The first run is taken apart completely before the second Launch, so the volumes checked below
  // have to come from the store and not from a manager still in memory.
  GameApp::Stop();
  GameCore::GameTestAccess::Clear();
  Engine::Runtime::Reset();
  Launch();
  ASSERT_TRUE(RunUntil([] { return Audio() && Audio()->bgmSource(); }, 900));
  EXPECT_FLOAT_EQ(Audio()->GetCurBGMVolume(), -12.0f);
  EXPECT_FLOAT_EQ(Mixer("BGMVolume"), -12.0f);
  EXPECT_TRUE(Audio()->SourceMute());
  EXPECT_FLOAT_EQ(Mixer("SourceVolume"), -80.0f);
}

TEST_F(AudioManagerTest, AStoppedGameKeepsEffectSourcesUntilItRuns) {
  StartMenu();
  Engine::AudioSource* s = Audio()->PlaySource(AudioClipType::GetAward);
  // Taken after PlaySource, so the playing source is not in the count; it may only come back once
  // time runs again.
  const size_t idle = Audio()->IdleSourceCount();
  Engine::Time::SetTimeScale(0);  // a full-screen ad
  Engine::AudioListener::SetPause(true);
  // Five seconds' worth of frames pass with time stopped. A source returned by counting frames
  // would be idle by now.
  Frames(300);
  EXPECT_TRUE(s->gameObject()->activeSelf());
  EXPECT_EQ(Audio()->IdleSourceCount(), idle);
  Engine::Time::SetTimeScale(1);
  Engine::AudioListener::SetPause(false);
  Frames(static_cast<int>((s->clip->length() + 0.6f) * 60));
  EXPECT_EQ(Audio()->IdleSourceCount(), idle + 1);
}

TEST_F(AudioManagerTest, AMissingClipIsReportedAndNothingPlays) {
  StartMenu();
  // Capturing starts after the menu is up, so messages from start-up cannot satisfy the check.
  TestSupport::LogCapture log;
  EXPECT_EQ(Audio()->GetClip("NoSuchSound"), nullptr);
  EXPECT_TRUE(log.Contains("未找到NoSuchSound的音频文件,请检查音频文件夹下是否存在"));
}

TEST_F(AudioManagerTest, TheListenerRidesWithTheCarAndOneShotsStayWherePlayed) {
  StartTrack();
  Engine::AudioClip* crash = Audio()->GetClip("Crash_00");
  // Three units ahead of the car, so a sound that followed the car or the listener would show a
  // different x.
  const Engine::Vector3 at{X() + 3, 2, 0};
  Engine::AudioSource* s = Audio()->PlaySource(crash, at);
  EXPECT_FLOAT_EQ(s->spatialBlend, 1.0f);
  Accelerator(true);
  Frames(40);
  EXPECT_NEAR(Audio()->listener()->transform()->position().x, X(), 0.2f);
  EXPECT_NEAR(s->transform()->position().x, at.x, 1e-4f);
  // Outside a level the listener stays where it was last moved.
  GameCore::Game::GameManager()->GameState = GameCode::E_GameState::GameState_Ready;
  // The accelerator is still held, so the car moves on during the next 30 frames. The last check
  // proves that it did, otherwise an unmoved listener would mean nothing.
  const float ear = Audio()->listener()->transform()->position().x;
  Frames(30);
  EXPECT_FLOAT_EQ(Audio()->listener()->transform()->position().x, ear);
  EXPECT_GT(std::fabs(X() - ear), 0.05f);
}

}  // namespace

#include "monetization/BaseAdsManager.h"

namespace {

// A full-screen ad holds every sound where it is; closing it lets them go on.
TEST_F(AudioManagerTest, AFullScreenAdPausesAllSound) {
  StartMenu();
  GameCode::BaseAdsManager* ads = GameCode::BaseAdsManager::INSTANCE.get();
  ASSERT_NE(ads, nullptr);
  Engine::AudioSource* music = Audio()->bgmSource();
  Frames(10);
  ads->OnApplicationPauseOnAds(true);
  EXPECT_TRUE(Engine::AudioListener::pause());
  // Read after the pause has begun, so the comparison covers paused frames alone.
  const float at = music->time();
  Frames(60);
  EXPECT_FLOAT_EQ(music->time(), at);
  ads->OnApplicationPauseOnAds(false);
  EXPECT_FALSE(Engine::AudioListener::pause());
  Frames(60);
  // One second of frames after the ad adds one second of music. Had the clock run on during the
  // ad, it would stand near at + 2.0; the tolerance is three frames.
  EXPECT_NEAR(music->time(), at + 1.0f, 0.05f);
}

}  // namespace
