#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace Engine {

// Mono PCM loaded by resource path: "Audio/Coin" is assets/Audio/Coin.json, a recipe for
// the synthesiser. Loading only checks the recipe and measures it; the sound is rendered
// the first time something needs the samples (a device or a capture playing it), so a
// run without sound never pays for the music. Rendered sound is kept for the process.
class AudioClip final : public Asset {
 public:
  AudioClip(std::string name, std::vector<float> samples, int frequency, bool loops);
  AudioClip(std::string name, std::shared_ptr<const std::vector<float>> samples, int frequency, bool loops);
  // A recipe's sound, rendered on first use; its length is known already.
  struct Pending;
  AudioClip(std::string name, std::shared_ptr<Pending> pending, size_t samples, int frequency, bool loops);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  size_t samples() const { return samples_; }
  float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.0f; }
  // Whether the recipe was made to loop seamlessly.
  bool loops() const { return loops_; }
  // Shared with the mixer thread, which may still play it after the asset is gone.
  // Renders the recipe on the first call.
  const std::shared_ptr<const std::vector<float>>& data() const;
  // Whether the sound exists yet (it is made by the first data()).
  bool rendered() const { return data_ != nullptr; }

  // Checks and measures a recipe file; null with a logged error when it is missing or broken.
  static std::unique_ptr<Asset> Load(const std::string& path);

 private:
  std::string name_;
  mutable std::shared_ptr<const std::vector<float>> data_;
  std::shared_ptr<Pending> pending_;
  size_t samples_;
  int frequency_;
  bool loops_;
};

}  // namespace Engine
