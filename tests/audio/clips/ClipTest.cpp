// Every sound recipe of the game renders to a usable clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Resources.h"
#include "support/EngineFixture.h"

namespace {

std::vector<std::string> RecipeNames() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(TUMBLEROAD_SOURCE_ASSETS) / "Audio"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class RecipeTest : public TestSupport::EngineTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RecipeTest, RendersAClipFitToPlay) {
  Engine::AudioClip* clip = Engine::Resources::Load<Engine::AudioClip>("Audio/" + GetParam());
  ASSERT_NE(clip, nullptr);
  const std::vector<float>& s = *clip->data();
  ASSERT_GT(s.size(), 100u);

  double sum = 0, squares = 0;
  float peak = 0, largestStep = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    sum += s[i];
    squares += double(s[i]) * s[i];
    peak = std::max(peak, std::fabs(s[i]));
    if (i > 0) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
  }
  const double rms = std::sqrt(squares / s.size());
  EXPECT_GT(rms, 0.01) << "silent";
  EXPECT_LT(peak, 1.0f) << "reaches 0 dBFS";
  EXPECT_LT(std::fabs(sum / s.size()), 0.002) << "off centre";

  const bool music = GetParam().ends_with("BGM");
  if (music) {
    EXPECT_GE(clip->length(), 20.0f);
  }
  if (clip->loops()) {
    // Across the loop point the wave moves no more than it does anywhere inside.
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
  } else {
    // A one-shot starts and ends on silence.
    EXPECT_LT(std::fabs(s.front()), 0.01f);
    EXPECT_LT(std::fabs(s.back()), 0.01f);
  }
}

// Loading measures a recipe without rendering it: the length it promises is the render's.
TEST_P(RecipeTest, MeasuresWhatItRenders) {
  std::ifstream file(std::filesystem::path(TUMBLEROAD_SOURCE_ASSETS) / "Audio" / (GetParam() + ".json"));
  const auto recipe = nlohmann::json::parse(file);
  Engine::SynthShape shape;
  Engine::SynthOutput out;
  std::string error;
  ASSERT_TRUE(Engine::AudioSynth::Measure(recipe, shape, &error)) << error;
  ASSERT_TRUE(Engine::AudioSynth::Render(recipe, out, &error)) << error;
  EXPECT_EQ(shape.samples, out.samples.size());
  EXPECT_EQ(shape.frequency, out.frequency);
  EXPECT_EQ(shape.loops, out.loops);
}

INSTANTIATE_TEST_SUITE_P(Audio, RecipeTest, ::testing::ValuesIn(RecipeNames()),
                         [](const auto& info) { return info.param; });

// Broken recipes give a message that names the mistake, and no clip.
struct BrokenCase {
  const char* name;
  const char* recipe;
  const char* message;
};

class BrokenRecipeTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenRecipeTest, IsRefusedWithAReason) {
  Engine::SynthOutput out;
  std::string error;
  EXPECT_FALSE(Engine::AudioSynth::Render(nlohmann::json::parse(GetParam().recipe), out, &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The check at load refuses the same recipes with the same reason, all but silence,
// which only rendering can tell.
TEST_P(BrokenRecipeTest, IsRefusedByTheMeasureAlone) {
  Engine::SynthShape shape;
  std::string error;
  const bool measured = Engine::AudioSynth::Measure(nlohmann::json::parse(GetParam().recipe), shape, &error);
  if (std::string(GetParam().message) == "silence") {
    EXPECT_TRUE(measured);
    return;
  }
  EXPECT_FALSE(measured);
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Audio, BrokenRecipeTest,
    ::testing::Values(BrokenCase{"NoLayers", R"({"layers": []})", "\"layers\""},
                      BrokenCase{"UnknownWave", R"({"layers": [{"wave": "kazoo"}]})", "kazoo"},
                      BrokenCase{"TextForNumber", R"({"layers": [{"freq": "high"}]})", "\"freq\""},
                      BrokenCase{"Silence", R"({"layers": [{"volume": 0}]})", "silence"},
                      BrokenCase{"LoudAsFullScale", R"({"peak_db": 0, "layers": [{}]})", "peak_db"},
                      BrokenCase{"SongNamesNoPattern",
                                 R"({"type": "music", "instruments": {"a": {}}, "patterns": {}, "song": ["X"]})",
                                 "no pattern"},
                      BrokenCase{"BadNote",
                                 R"({"type": "music", "instruments": {"a": {}}, "patterns": {"P": {"a": "H4"}},
                                     "song": ["P"]})",
                                 "H4"},
                      BrokenCase{"UnknownType", R"({"type": "speech", "layers": [{}]})", "speech"}),
    [](const auto& info) { return std::string(info.param.name); });

class ClipLoadTest : public TestSupport::EngineTest {};

// A damaged recipe file is reported once and gives no clip; the game goes on.
TEST_F(ClipLoadTest, DamagedFileGivesNullAndALogLine) {
  UseScratchAssets();
  WriteFile("Audio/Broken.json", "{\"layers\": [");
  TestSupport::LogCapture log;
  EXPECT_EQ(Engine::Resources::Load<Engine::AudioClip>("Audio/Broken"), nullptr);
  EXPECT_TRUE(log.Contains("Audio/Broken"));
  EXPECT_EQ(Engine::Resources::Load<Engine::AudioClip>("Audio/Missing"), nullptr);
}

// A recipe that renders silence loads (only the render can tell), plays as silence of the
// length it measured, and says so once it is rendered.
TEST_F(ClipLoadTest, ARecipeOfSilencePlaysSilenceAndSaysSo) {
  UseScratchAssets();
  WriteFile("Audio/Hush.json", R"({"layers": [{"volume": 0, "sustain": 0.5, "decay": 0}]})");
  TestSupport::LogCapture log;
  Engine::AudioClip* clip = Engine::Resources::Load<Engine::AudioClip>("Audio/Hush");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
  EXPECT_FALSE(log.Contains("Audio/Hush"));
  const std::vector<float>& s = *clip->data();
  EXPECT_EQ(s.size(), clip->samples());
  EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v == 0.0f; }));
  EXPECT_TRUE(log.Contains("Audio/Hush"));
}

// Music notes land on the tempo: a single note every beat gives onsets a beat apart.
TEST(SynthMusic, NotesFallOnTheBeat) {
  auto recipe = nlohmann::json::parse(R"({"type": "music", "rate": 8000, "tempo": 120, "steps_per_beat": 1,
    "instruments": {"p": {"wave": "sine", "attack": 0.001, "decay": 0.01, "sustain_level": 1, "release": 0.01}},
    "patterns": {"P": {"p": "A4 . A4 ."}}, "song": ["P"]})");
  Engine::SynthOutput out;
  std::string error;
  ASSERT_TRUE(Engine::AudioSynth::Render(recipe, out, &error)) << error;
  // Four beats at 120 BPM are 2 s; notes sound in beats 0 and 2 and not in 1 and 3.
  ASSERT_EQ(out.samples.size(), 16000u);
  auto energy = [&](int beat) {
    double e = 0;
    for (int i = beat * 4000 + 400; i < beat * 4000 + 3600; ++i) e += out.samples[i] * out.samples[i];
    return e;
  };
  EXPECT_GT(energy(0), 100 * energy(1));
  EXPECT_GT(energy(2), 100 * energy(3));
}

}  // namespace
