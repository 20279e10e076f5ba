/*
 * Reads the local ad network's settings from a JSON file in the data folder and keeps them in one
 * static state. Reading them loads the file on first use and again once the data folder differs
 * from the one last loaded; Reload loads it regardless. Each load starts from the defaults and
 * replaces them only if the whole file passes, so one bad field discards the good ones too.
 * Changes made in place last until the next load.
 */
#include "engine/sdk/AdsSandbox.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/sdk/Reachability.h"
#include "engine/storage/DataFolder.h"

namespace Engine {

namespace {

struct State {
  AdsSandboxSettings settings;
  std::filesystem::path loadedFrom;
  bool loaded = false;
};

State& GetState() {
  static State state;
  return state;
}

// An absent key leaves the default in value. A value of the wrong type is caught and its key added
// to bad, as in "loadDelay, seed", so that one warning names them all.
template <class T>
void Read(const nlohmann::json& json, const char* key, T& value, std::string& bad) {
  if (!json.contains(key)) return;
  try {
    value = json.at(key).get<T>();
  } catch (const std::exception&) {
    bad += bad.empty() ? key : std::string(", ") + key;
  }
}

void Load(State& state) {
  state.settings = AdsSandboxSettings();
  state.loadedFrom = DataFolder::Get();
  // Set before the file is looked at, so a missing or damaged file is not tried again on every
  // access.
  state.loaded = true;
  if (state.loadedFrom.empty()) return;
  std::filesystem::path file = state.loadedFrom / AdsSandbox::kFileName;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off: a syntax error comes back as a discarded value, tested next.
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
      Debug::LogWarning(std::string(AdsSandbox::kFileName) + " is damaged (not a JSON object); the defaults are used");
    } else {
      AdsSandboxSettings s;
      std::string bad;
      Read(json, "initDelay", s.initDelay, bad);
      Read(json, "loadDelay", s.loadDelay, bad);
      Read(json, "fillRate", s.fillRate, bad);
      Read(json, "failLoads", s.failLoads, bad);
      Read(json, "revenue", s.revenue, bad);
      Read(json, "interstitialLength", s.interstitialLength, bad);
      Read(json, "rewardedLength", s.rewardedLength, bad);
      Read(json, "network", s.network, bad);
      Read(json, "networkName", s.networkName, bad);
      Read(json, "seed", s.seed, bad);
      NetworkReachability parsed;
      if (!Reachability::Parse(s.network, parsed)) bad += bad.empty() ? "network" : ", network";
      if (!bad.empty()) {
        Debug::LogWarning(std::string(AdsSandbox::kFileName) + " has bad values (" + bad + "); the defaults are used");
      } else {
        // Out-of-range numbers are clamped rather than refused: they still say what was meant.
        s.initDelay = std::max(0.0f, s.initDelay);
        s.loadDelay = std::max(0.0f, s.loadDelay);
        // 1.7 becomes 1 and -0.2 becomes 0.
        s.fillRate = std::min(1.0f, std::max(0.0f, s.fillRate));
        s.failLoads = std::max(0, s.failLoads);
        s.revenue = std::max(0.0, s.revenue);
        s.interstitialLength = std::max(0.0f, s.interstitialLength);
        s.rewardedLength = std::max(0.0f, s.rewardedLength);
        state.settings = s;
      }
    }
  }
}

}  // namespace

const AdsSandboxSettings& AdsSandbox::Get() { return Mutable(); }

// The reference stays valid across loads, but a load overwrites what it refers to.
AdsSandboxSettings& AdsSandbox::Mutable() {
  State& state = GetState();
  if (!state.loaded || state.loadedFrom != DataFolder::Get()) Load(state);
  return state.settings;
}

void AdsSandbox::Reload() { Load(GetState()); }

}  // namespace Engine
