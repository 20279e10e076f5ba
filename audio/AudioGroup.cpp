/*
 * Keeps one mixer group's volume within its decibel range, together with its mute state, and
 * passes the result to the mixer's exposed parameter. The volume is stored even without a mixer;
 * writes are then skipped. Settings are read from JSON first, Restore may then replace them with
 * the player's stored ones, and Init clamps the result and sends it to the mixer, so Restore has
 * to come before Init.
 */
#include "audio/AudioGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/storage/PlayerPrefs.h"

namespace GameCode {

void AudioGroup::Init(Engine::AudioMixer* mixer) {
  _mixer = mixer;
  _groupRef = mixer ? mixer->FindGroup(_group) : nullptr;
  if (!std::isfinite(_volume)) _volume = _maxVolume;
  _volume = std::clamp(_volume, _minVolume, _maxVolume);
  // Not muted is written too: the slider shows `_volume`, so the mixer must play it.
  WriteMixer();
}

// A non-finite value is ignored. With the default range of -40 to 0, a value of -55 becomes -40,
// which counts as muted, so the mixer gets -80.
void AudioGroup::UpdateVolume(float v) {
  if (!std::isfinite(v)) return;
  v = std::clamp(v, _minVolume, _maxVolume);
  _volume = v;
  // Exact comparison works here because clamp returns the bound itself.
  _isMute = v == _minVolume;
  WriteMixer();
}

// Muting at -10 leaves _volume at -40 and _lastVolume at -10, from which RecoverVolume takes the
// level back.
void AudioGroup::MuteVolume() {
  _isMute = true;
  _lastVolume = _volume;
  _volume = _minVolume;
}

void AudioGroup::RecoverVolume() {
  _isMute = false;
  _volume = _lastVolume;
}

void AudioGroup::WriteMixer() const {
  if (_mixer) _mixer->SetFloat(_str_Volume, _isMute ? _MuteVolume : _volume);
}

void AudioGroup::Save(const std::string& keyPrefix) const {
  Engine::PlayerPrefs::SetFloat(keyPrefix + "Volume", _volume);
  Engine::PlayerPrefs::SetFloat(keyPrefix + "LastVolume", _lastVolume);
  Engine::PlayerPrefs::SetInt(keyPrefix + "Mute", _isMute ? 1 : 0);
}

void AudioGroup::Restore(const std::string& keyPrefix) {
  // Without a stored volume nothing is restored, and the configured values stay.
  if (!Engine::PlayerPrefs::HasKey(keyPrefix + "Volume")) return;
  const float v = Engine::PlayerPrefs::GetFloat(keyPrefix + "Volume", _volume);
  // A damaged value falls back to the configured one.
  if (std::isfinite(v)) _volume = std::clamp(v, _minVolume, _maxVolume);
  const float last = Engine::PlayerPrefs::GetFloat(keyPrefix + "LastVolume", _lastVolume);
  if (std::isfinite(last)) _lastVolume = std::clamp(last, _minVolume, _maxVolume);
  _isMute = Engine::PlayerPrefs::GetInt(keyPrefix + "Mute", _isMute ? 1 : 0) != 0;
}

}  // namespace GameCode

void Engine::FieldCodec<GameCode::AudioGroup>::Read(const nlohmann::json& j, GameCode::AudioGroup& g, FieldContext&) {
  g._str_Volume = j.value("_str_Volume", g._str_Volume);
  g._group = j.value("_group", g._group);
  g._minVolume = j.value("_minVolume", g._minVolume);
  g._maxVolume = j.value("_maxVolume", g._maxVolume);
  g._lastVolume = j.value("_lastVolume", g._lastVolume);
  g._volume = j.value("_volume", g._volume);
  g._isMute = j.value("_isMute", g._isMute);
  // std::clamp needs its lower bound not above the upper one, so a reversed range is turned round.
  if (g._maxVolume < g._minVolume) std::swap(g._minVolume, g._maxVolume);
}

void Engine::FieldCodec<GameCode::AudioGroup>::Write(nlohmann::json& j, const GameCode::AudioGroup& g, FieldContext&) {
  j = {{"_str_Volume", g._str_Volume}, {"_group", g._group},   {"_minVolume", g._minVolume},
       {"_maxVolume", g._maxVolume},   {"_lastVolume", g._lastVolume}, {"_volume", g._volume},
       {"_isMute", g._isMute}};
}
