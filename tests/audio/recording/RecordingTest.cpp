// What the speakers get: SDL's disk driver writes the real mix to a file while the
// game runs in real time, and the file is measured.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "audio/GameAudioManager.h"
#include "engine/audio/AudioDevice.h"
#include "vehicle/TrackTest.h"

namespace {

class RecordingTest : public TestSupport::TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    file_ = (scratch() / "mix.raw").string();
    Engine::AudioDevice::Get().Close();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  void TearDown() override {
    Engine::AudioDevice::Get().Close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TrackTest::TearDown();
  }
  // Frames at the pace of a real screen, so the device hears the game as a player would.
  void RealFrames(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    const int n = static_cast<int>(seconds * 60);
    for (int i = 0; i < n; ++i) {
      Frames(1);
      std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<long long>((i + 1) * 1e6 / 60)));
    }
  }
  // Where the recording stands now, in seconds of sound: the file grows as the device
  // plays, so this marks a moment of the game on the recording's own clock.
  double Now() const {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file_, ec);
    return ec ? 0.0 : static_cast<double>(bytes) / 4 / 44100;
  }
  // Stereo 16-bit samples written so far.
  std::vector<int16_t> Recorded() const {
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
  }
  // Loudness between two moments (seconds from the device's opening), 0..1.
  static double Rms(const std::vector<int16_t>& s, double from, double to) {
    const size_t a = static_cast<size_t>(from * 44100) * 2, b = std::min(s.size(), static_cast<size_t>(to * 44100) * 2);
    if (b <= a) return -1;
    double e = 0;
    for (size_t i = a; i < b; ++i) e += double(s[i]) * s[i];
    return std::sqrt(e / (b - a)) / 32768.0;
  }
  static int Clipped(const std::vector<int16_t>& s) {
    int n = 0;
    for (int16_t v : s) n += (v >= 32767 || v <= -32768);
    return n;
  }
  std::string file_;
};

TEST_F(RecordingTest, MenuMusicPlaysAndGoesQuietAtTheBottomOfTheSlider) {
  SkipFirstRun();
  Launch();
  // The boot scene hands over to the game scene, whose manager opens the device.
  ASSERT_TRUE(RunUntil([] { return GameCore::Game::AudioManager() && GameCore::Game::AudioManager()->bgmSource(); }, 900));
  ASSERT_TRUE(Engine::AudioDevice::Get().isOpen());
  ASSERT_EQ(Engine::AudioDevice::Get().driver(), "disk");
  RealFrames(1.5);
  const double loudUntil = Now();
  GameCode::GameAudioManager* audio = GameCore::Game::AudioManager();
  ASSERT_NE(audio, nullptr);
  audio->UpdateBgmVolume(-1000);
  RealFrames(1.0);
  const double end = Now();
  const auto s = Recorded();
  EXPECT_GT(Rms(s, 0.4, loudUntil - 0.1), 0.02) << "no music on the menu";
  EXPECT_LT(Rms(s, loudUntil + 0.3, end - 0.2), 0.0005) << "music still heard at -80 dB";
  EXPECT_EQ(Clipped(s), 0);
}

TEST_F(RecordingTest, EngineRevsUpAndBackAndACrashIsHeard) {
  StartTrack();
  ASSERT_TRUE(Engine::AudioDevice::Get().isOpen());
  // Only the car: the menu music of a full start is not running on the track.
  RealFrames(1.0);
  const double idleEnd = Now();
  Accelerator(true);
  RealFrames(1.2);
  const double revEnd = Now();
  Accelerator(false);
  RealFrames(1.2);
  const double backEnd = Now();
  Harm().Hit(5, nullptr, GameCode::E_GameFailType::GameFail_Hp_Zero);
  RealFrames(0.5);
  const double crashEnd = Now();
  const auto s = Recorded();
  const double idle = Rms(s, 0.3, idleEnd - 0.1);
  const double revving = Rms(s, idleEnd + 0.5, revEnd - 0.1);
  const double back = Rms(s, revEnd + 0.6, backEnd - 0.1);
  const double crash = Rms(s, backEnd + 0.02, crashEnd - 0.1);
  EXPECT_GT(idle, 0.003) << "no engine at idle";
  EXPECT_GT(revving, 2.0 * idle);
  EXPECT_LT(back, 0.6 * revving);
  EXPECT_GT(crash, 1.5 * back);
  EXPECT_EQ(Clipped(s), 0);
}

}  // namespace
