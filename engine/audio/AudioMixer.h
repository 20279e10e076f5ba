#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace Engine {

// One output group of a mixer: a volume in decibels, under its parent's.
class AudioMixerGroup final : public Object {
 public:
  AudioMixerGroup(std::string name, AudioMixerGroup* parent) : name_(std::move(name)), parent_(parent) {}
  const std::string& name() const { return name_; }
  AudioMixerGroup* parent() const { return parent_; }
  float volumeDb() const { return volumeDb_; }
  void SetVolumeDb(float db);
  // The linear gain of this group and every parent; 0 at or below -80 dB anywhere.
  float Gain() const;

 private:
  std::string name_;
  AudioMixerGroup* parent_;
  float volumeDb_ = 0;
  float ownGain_ = 1;  // of volumeDb_ alone, worked out when it is set
};

// Groups with volumes in decibels, some of them exposed by a parameter name that the
// game sets ("BGMVolume"). Loaded by resource path from a JSON file:
// {"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master", "volume": -3}],
//  "exposed": {"BGMVolume": "Music"}}.
class AudioMixer final : public Asset {
 public:
  // -80 dB and below is silence.
  static constexpr float kSilentDb = -80.0f;
  static float DbToGain(float db);

  AudioMixerGroup* FindGroup(const std::string& name) const;
  AudioMixerGroup* master() const { return groups_.empty() ? nullptr : groups_.front().get(); }
  // The exposed parameter's value; false when no group is exposed by that name.
  bool SetFloat(const std::string& parameter, float db);
  bool GetFloat(const std::string& parameter, float& db) const;

  AudioMixerGroup* AddGroup(const std::string& name, AudioMixerGroup* parent);
  void Expose(const std::string& parameter, AudioMixerGroup* group) { exposed_[parameter] = group; }

  static std::unique_ptr<Asset> Load(const std::string& path);

 private:
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, AudioMixerGroup*> exposed_;
};

}  // namespace Engine
