#include "engine/audio/AudioClip.h"

#include <mutex>
#include <unordered_map>

#include "engine/audio/AudioSynth.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace Engine {

namespace {
const bool kLoaderRegistered = [] {
  Resources::RegisterLoader<AudioClip>(&AudioClip::Load);
  return true;
}();
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency, bool loops)
    : name_(std::move(name)),
      data_(std::make_shared<const std::vector<float>>(std::move(samples))),
      frequency_(frequency),
      loops_(loops) {}

AudioClip::AudioClip(std::string name, std::shared_ptr<const std::vector<float>> samples, int frequency, bool loops)
    : name_(std::move(name)), data_(std::move(samples)), frequency_(frequency), loops_(loops) {}

std::unique_ptr<Asset> AudioClip::Load(const std::string& path) {
  auto text = Resources::ReadText(path, {".json"});
  if (!text) return nullptr;
  // The resource cache is emptied with every fresh runtime (each test, each new run in
  // a tool); the rendered sound of an unchanged recipe is kept for the process.
  struct Rendered {
    std::shared_ptr<const std::vector<float>> samples;
    int frequency;
    bool loops;
  };
  static std::mutex mutex;
  static std::unordered_map<std::string, Rendered> rendered;
  const std::string key = Resources::root().string() + "\n" + path + "\n" + *text;
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  {
    std::lock_guard lock(mutex);
    if (auto it = rendered.find(key); it != rendered.end())
      return std::make_unique<AudioClip>(name, it->second.samples, it->second.frequency, it->second.loops);
  }
  nlohmann::json recipe;
  try {
    recipe = nlohmann::json::parse(*text);
  } catch (const std::exception& e) {
    Debug::LogError("Sound recipe \"" + path + "\" is not valid JSON: " + e.what());
    return nullptr;
  }
  SynthOutput out;
  std::string error;
  if (!AudioSynth::Render(recipe, out, &error)) {
    Debug::LogError("Sound recipe \"" + path + "\": " + error);
    return nullptr;
  }
  auto samples = std::make_shared<const std::vector<float>>(std::move(out.samples));
  {
    std::lock_guard lock(mutex);
    rendered[key] = {samples, out.frequency, out.loops};
  }
  return std::make_unique<AudioClip>(name, samples, out.frequency, out.loops);
}

}  // namespace Engine
