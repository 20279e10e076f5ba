/*
 * Loads a tree of volume groups from JSON and answers how loud each one is. Load builds the groups
 * in file order and then ties parameter names to them; SetFloat and GetFloat reach a group's
 * decibels through those names. A group stores its own gain when its volume is set, and Gain
 * multiplies it with those of its parents.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace Engine {

namespace {
// Runs during static initialisation, so that Resources can load mixers by type.
const bool kLoaderRegistered = [] {
  Resources::RegisterLoader<AudioMixer>(&AudioMixer::Load);
  return true;
}();
}  // namespace

float AudioMixer::DbToGain(float db) {
  if (!std::isfinite(db) || db <= kSilentDb) return 0.0f;
  // Every 20 dB is a factor of ten: -20 dB gives 0.1, and the cap of 20 dB gives 10.
  return std::pow(10.0f, std::min(db, 20.0f) / 20.0f);
}

void AudioMixerGroup::SetVolumeDb(float db) {
  volumeDb_ = std::isfinite(db) ? std::clamp(db, -80.0f, 20.0f) : 0.0f;
  ownGain_ = AudioMixer::DbToGain(volumeDb_);
}

float AudioMixerGroup::Gain() const {
  // Computed on each call, so a change to a parent reaches its children at once. Two nested groups
  // at -20 dB give 0.1 * 0.1 = 0.01.
  float g = 1;
  for (const AudioMixerGroup* p = this; p; p = p->parent_) g *= p->ownGain_;
  return g;
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
  for (auto& g : groups_)
    if (g->name() == name) return g.get();
  return nullptr;
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent) {
  // Groups are held by pointer, so the addresses kept as parents and parameters stay valid while
  // the list grows.
  groups_.push_back(std::make_unique<AudioMixerGroup>(name, parent));
  return groups_.back().get();
}

bool AudioMixer::SetFloat(const std::string& parameter, float db) {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) return false;
  it->second->SetVolumeDb(db);
  return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& db) const {
  auto it = exposed_.find(parameter);
  // On an unknown parameter the caller's value is left as it was.
  if (it == exposed_.end()) return false;
  db = it->second->volumeDb();
  return true;
}

std::unique_ptr<Asset> AudioMixer::Load(const std::string& path) {
  const nlohmann::json* file = Resources::LoadJson(path);
  if (!file) return nullptr;
  auto mixer = std::make_unique<AudioMixer>();
  auto fail = [&](const std::string& why) -> std::unique_ptr<Asset> {
    Debug::LogError("Audio mixer \"" + path + "\": " + why);
    return nullptr;
  };
  auto groups = file->find("groups");
  if (groups == file->end() || !groups->is_array() || groups->empty()) return fail("\"groups\" is missing or empty");
  for (const auto& g : *groups) {
    if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) return fail("a group has no name");
    const std::string name = g["name"].get<std::string>();
    if (mixer->FindGroup(name)) return fail("two groups are called \"" + name + "\"");
    AudioMixerGroup* parent = nullptr;
    if (auto p = g.find("parent"); p != g.end()) {
      // A parent must already be listed, which rules out cycles; the loop in Gain relies on that
      // to end.
      parent = p->is_string() ? mixer->FindGroup(p->get<std::string>()) : nullptr;
      if (!parent) return fail("group \"" + name + "\" names a parent that is not listed before it");
    } else if (mixer->master()) {
      parent = mixer->master();  // every group but the first hangs under the master
    }
    AudioMixerGroup* group = mixer->AddGroup(name, parent);
    if (auto v = g.find("volume"); v != g.end() && v->is_number()) group->SetVolumeDb(v->get<float>());
  }
  if (auto exposed = file->find("exposed"); exposed != file->end() && exposed->is_object()) {
    for (auto& [parameter, groupName] : exposed->items()) {
      AudioMixerGroup* group = groupName.is_string() ? mixer->FindGroup(groupName.get<std::string>()) : nullptr;
      // The \"exposed\" part may be absent, but one bad entry in it fails the whole load.
      if (!group) return fail("parameter \"" + parameter + "\" names no group");
      mixer->Expose(parameter, group);
    }
  }
  return mixer;
}

}  // namespace Engine
