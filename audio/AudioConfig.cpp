/*
 * Registers the sound settings asset under its type name and maps its field names to members.
 */
#include "audio/AudioConfig.h"

#include "engine/core/ComponentRegistry.h"

namespace GameCode {

REGISTER_ASSET(AudioConfig, "GameCode.AudioConfig");

void AudioConfig::Describe(Engine::Fields& fields) {
  fields("_mixer", _mixer)("_bgmData", _bgmData)("_sourceData", _sourceData);
}

}  // namespace GameCode
