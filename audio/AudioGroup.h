#pragma once
#include <string>

#include "engine/core/Fields.h"

namespace Engine {
class AudioMixer;
class AudioMixerGroup;
}  // namespace Engine

namespace GameCode {

// One mixer group of the game (music or effects) with its exposed volume parameter,
// its slider range in decibels and its mute state.
class AudioGroup {
 public:
  static constexpr float _MuteVolume = -80.0f;

  const std::string& Str_Volume() const { return _str_Volume; }
  Engine::AudioMixerGroup* Group() const { return _groupRef; }
  float LastVolume() const { return _lastVolume; }
  float Volume() const { return _volume; }
  bool IsMute() const { return _isMute; }
  float MinVolume() const { return _minVolume; }
  float MaxVolume() const { return _maxVolume; }

  // Finds the group in the mixer and writes the current volume (or -80 when muted).
  void Init(Engine::AudioMixer* mixer);
  // Clamps into the range; the lower end mutes.
  void UpdateVolume(float v);
  // Neither writes the mixer; it follows at the next UpdateVolume or start-up.
  void MuteVolume();
  void RecoverVolume();

  // What the key-value store keeps of it between runs.
  void Save(const std::string& keyPrefix) const;
  void Restore(const std::string& keyPrefix);

  std::string _str_Volume;
  std::string _group;  // the mixer group's name
  float _minVolume = -40;
  float _maxVolume = 0;
  float _lastVolume = 0;
  float _volume = 0;
  bool _isMute = false;

 private:
  void WriteMixer() const;
  Engine::AudioMixer* _mixer = nullptr;
  Engine::AudioMixerGroup* _groupRef = nullptr;
};

}  // namespace GameCode

template <>
struct Engine::FieldCodec<GameCode::AudioGroup> {
  static void Read(const nlohmann::json& j, GameCode::AudioGroup& g, FieldContext&);
  static void Write(nlohmann::json& j, const GameCode::AudioGroup& g, FieldContext&);
};
