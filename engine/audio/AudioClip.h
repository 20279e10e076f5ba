#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace Engine {

// Mono PCM loaded by resource path: "Audio/Coin" renders assets/Audio/Coin.json with
// the synthesiser on first load; the resource cache keeps it for the run.
class AudioClip final : public Asset {
 public:
  AudioClip(std::string name, std::vector<float> samples, int frequency, bool loops);
  AudioClip(std::string name, std::shared_ptr<const std::vector<float>> samples, int frequency, bool loops);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  size_t samples() const { return data_->size(); }
  float length() const { return frequency_ > 0 ? static_cast<float>(data_->size()) / frequency_ : 0.0f; }
  // Whether the recipe was made to loop seamlessly.
  bool loops() const { return loops_; }
  // Shared with the mixer thread, which may still play it after the asset is gone.
  const std::shared_ptr<const std::vector<float>>& data() const { return data_; }

  // Renders a recipe file; null with a logged error when it is missing or broken.
  static std::unique_ptr<Asset> Load(const std::string& path);

 private:
  std::string name_;
  std::shared_ptr<const std::vector<float>> data_;
  int frequency_;
  bool loops_;
};

}  // namespace Engine
