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

// A checked recipe and, once asked for, its sound. Clips of the same recipe share one.
struct AudioClip::Pending {
  std::mutex mutex;
  nlohmann::json recipe;
  std::string path;
  size_t samples = 0;
  std::shared_ptr<const std::vector<float>> sound;

  std::shared_ptr<const std::vector<float>> Sound() {
    std::lock_guard lock(mutex);
    if (sound) return sound;
    SynthOutput out;
    std::string error;
    if (!AudioSynth::Render(recipe, out, &error)) {
      // Only a recipe that renders silence gets past the check at load: it plays as silence.
      Debug::LogError("Sound recipe \"" + path + "\": " + error);
      out.samples.assign(samples, 0.0f);
    }
    // The clip's length was promised at load; the render always agrees with it.
    out.samples.resize(samples, 0.0f);
    sound = std::make_shared<const std::vector<float>>(std::move(out.samples));
    recipe = nullptr;
    return sound;
  }
};

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency, bool loops)
    : name_(std::move(name)),
      data_(std::make_shared<const std::vector<float>>(std::move(samples))),
      samples_(data_->size()),
      frequency_(frequency),
      loops_(loops) {}

AudioClip::AudioClip(std::string name, std::shared_ptr<const std::vector<float>> samples, int frequency, bool loops)
    : name_(std::move(name)), data_(std::move(samples)), samples_(data_ ? data_->size() : 0), frequency_(frequency), loops_(loops) {}

AudioClip::AudioClip(std::string name, std::shared_ptr<Pending> pending, size_t samples, int frequency, bool loops)
    : name_(std::move(name)), pending_(std::move(pending)), samples_(samples), frequency_(frequency), loops_(loops) {}

const std::shared_ptr<const std::vector<float>>& AudioClip::data() const {
  if (!data_) data_ = pending_ ? pending_->Sound() : std::make_shared<const std::vector<float>>();
  return data_;
}

std::unique_ptr<Asset> AudioClip::Load(const std::string& path) {
  auto text = Resources::ReadText(path, {".json"});
  if (!text) return nullptr;
  // The resource cache is emptied with every fresh runtime (each test, each new run in
  // a tool); a checked recipe and its sound, once rendered, are kept for the process.
  struct Checked {
    std::shared_ptr<Pending> pending;
    SynthShape shape;
  };
  static std::mutex mutex;
  static std::unordered_map<std::string, Checked> checked;
  const std::string key = Resources::root().string() + "\n" + path + "\n" + *text;
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  {
    std::lock_guard lock(mutex);
    if (auto it = checked.find(key); it != checked.end()) {
      const SynthShape& s = it->second.shape;
      return std::make_unique<AudioClip>(name, it->second.pending, s.samples, s.frequency, s.loops);
    }
  }
  auto pending = std::make_shared<Pending>();
  try {
    pending->recipe = nlohmann::json::parse(*text);
  } catch (const std::exception& e) {
    Debug::LogError("Sound recipe \"" + path + "\" is not valid JSON: " + e.what());
    return nullptr;
  }
  SynthShape shape;
  std::string error;
  if (!AudioSynth::Measure(pending->recipe, shape, &error)) {
    Debug::LogError("Sound recipe \"" + path + "\": " + error);
    return nullptr;
  }
  pending->path = path;
  pending->samples = shape.samples;
  {
    std::lock_guard lock(mutex);
    checked[key] = {pending, shape};
  }
  return std::make_unique<AudioClip>(name, pending, shape.samples, shape.frequency, shape.loops);
}

}  // namespace Engine
