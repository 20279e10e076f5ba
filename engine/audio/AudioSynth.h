#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

// Mono PCM that a recipe renders to.
struct SynthOutput {
  std::vector<float> samples;
  int frequency = 44100;
  // Loops are rendered so that the last sample leads into the first without a step.
  bool loops = false;
};

// What a recipe renders to, known without rendering it.
struct SynthShape {
  size_t samples = 0;
  int frequency = 44100;
  bool loops = false;
};

// Renders the small JSON sound recipes under assets/Audio (the format is described in
// assets/Audio/README.md): one-shot effects as layers of oscillators and noise with an
// envelope, pitch slide and filters; loops with a seamless join; music as patterns of
// notes and drums on a tempo. A broken recipe gives false and a message naming the key.
class AudioSynth {
 public:
  static bool Render(const nlohmann::json& recipe, SynthOutput& out, std::string* error);
  // Checks the recipe as Render does and gives its length and kind without the sound
  // (cheap); only a recipe that renders silence passes here and fails in Render.
  static bool Measure(const nlohmann::json& recipe, SynthShape& shape, std::string* error);
};

}  // namespace Engine
