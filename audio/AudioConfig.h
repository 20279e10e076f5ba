#pragma once
#include <string>

#include "audio/AudioGroup.h"
#include "engine/core/DataAsset.h"

namespace GameCode {

// The sound settings asset "Config/Audio/AudioConfig": the mixer and its two groups.
class AudioConfig final : public Engine::DataAsset {
 public:
  std::string _mixer = "Config/Audio/AudioMixer";
  AudioGroup _bgmData;
  AudioGroup _sourceData;

  void Describe(Engine::Fields& fields) override;
};

}  // namespace GameCode
