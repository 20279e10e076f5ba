// Figures of the sound and the particles.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/GameApp.h"
#include "app/TrackRun.h"
#include "audio/GameAudioManager.h"
#include "bench/Bench.h"
#include "engine/audio/AudioMixBus.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldView.h"
#include "game/GameTestAccess.h"
#include "vehicle/PlayerCarAudioController.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every recipe rendered once, as a first start renders them (without the process cache).
double RenderAllClipsMilliseconds() {
  std::vector<nlohmann::json> recipes;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(TUMBLEROAD_SOURCE_ASSETS) / "Audio"))
    if (e.path().extension() == ".json") recipes.push_back(nlohmann::json::parse(std::ifstream(e.path())));
  const auto start = Clock::now();
  for (const auto& r : recipes) {
    Engine::SynthOutput out;
    Engine::AudioSynth::Render(r, out, nullptr);
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A frame with 1000 live particles (stepped and drawn) against an empty frame, in µs.
double ParticlesOverEmptyMicroseconds() {
  Engine::Runtime::Reset();
  Engine::NullRenderer renderer;
  Engine::DrawBatch batch;
  Engine::WorldView view{renderer, batch, Engine::Affine2{40, 0, 0, -40, 640, 360}, 40, {-16, -9, 32, 18}};
  const double empty = Bench::SecondsPerCall([] { Engine::Tick(1.0f / 60.0f); });
  Engine::GameObject* go = Engine::GameObject::Create("Particles");
  auto* ps = go->AddComponent<Engine::ParticleSystem>();
  ps->maxParticles = 1000;
  ps->rateOverTime = 0;
  ps->startLifetimeMin = ps->startLifetimeMax = 1e6f;
  ps->spread = 360;
  ps->gravityModifier = 0.1f;
  ps->Play();
  ps->Emit(1000);
  const double full = Bench::SecondsPerCall([&] {
    Engine::Tick(1.0f / 60.0f);
    batch.Begin(renderer);
    ps->Draw(view);
    batch.Flush();
  });
  Engine::Runtime::Reset();
  return (full - empty) * 1e6;
}

// The test track with the bot and its sound, against the same run with every sound
// component switched off. The mix itself runs on the device's thread, as in the game;
// its cost is the next figure.
double LevelFrameWithAudioOverWithout() {
  auto run = [](bool audio) {
    const auto data = std::filesystem::temp_directory_path() / ("tumbleroad-bench-" + std::to_string(::getpid()) + "-audio");
    std::filesystem::remove_all(data);
    GameLaunch launch;
    launch.executable = "bench";
    launch.dataDir = data.string();
    launch.scene = "TestTrack";
    std::string error;
    TrackRun track;
    TrackRun::Options options;
    options.bot = true;
    options.car = 0;
    if (!GameApp::Start(launch, &error) || !track.Begin(options, &error)) return 0.0;
    int frame = 0;
    auto step = [&] {
      ++frame;
      track.BeforeFrame(frame);
      Engine::Tick(1.0f / 60.0f);
      track.AfterFrame(frame);
    };
    for (int i = 0; i < 60; ++i) step();  // the car is on the road
    Engine::AudioSystem& system = Engine::Runtime::Get().GetSubsystem<Engine::AudioSystem>();
    if (!audio) {
      for (auto& o : Engine::Runtime::Get().objects()) {
        if (auto* s = o->GetComponent<Engine::AudioSource>()) s->SetEnabled(false);
        if (auto* c = o->GetComponent<GameCode::PlayerCarAudioController>()) c->SetEnabled(false);
        if (auto* m = o->GetComponent<GameCode::GameAudioManager>()) m->SetEnabled(false);
      }
    }
    const double seconds = Bench::SecondsPerCall([&] {
      step();
      system.ClearCaptured();
    });
    system.SetCapture(nullptr);
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
    std::filesystem::remove_all(data);
    return seconds;
  };
  const double with = run(true), without = run(false);
  return without > 0 ? with / without : 0.0;
}

// Mixing one 60 Hz frame of sound with eight voices playing, in µs.
double MixFrameMicroseconds() {
  Engine::AudioMixBus bus;
  auto clip = std::make_shared<const std::vector<float>>(44100, 0.25f);
  std::vector<Engine::VoiceCommand> play;
  for (std::uint32_t v = 1; v <= 8; ++v) {
    Engine::VoiceCommand c;
    c.kind = Engine::VoiceCommand::Kind::Play;
    c.voice = v;
    c.samples = clip;
    c.loop = true;
    c.pitch = 0.9f + 0.05f * v;
    play.push_back(c);
  }
  bus.Apply(play);
  std::vector<float> out(735 * 2);
  return Bench::SecondsPerCall([&] { bus.Render(out.data(), 735); }) * 1e6;
}

Bench::Register renderClips(40, "audio_render_all_clips_ms", RenderAllClipsMilliseconds);
Bench::Register particles(41, "particles_1000_frame_us_vs_empty", ParticlesOverEmptyMicroseconds);
Bench::Register levelAudio(42, "level_frame_with_audio_vs_without", LevelFrameWithAudioOverWithout);
Bench::Register mixFrame(43, "audio_mix_8_voices_frame_us", MixFrameMicroseconds);

}  // namespace
