/*
 * Writes analytics calls to the local log and serves remote configuration from a file. Each event
 * method builds an ordered JSON object of its arguments and appends it under this back end's name,
 * without checking that Initialize() was called. Remote values live in a map that
 * LoadRemoteConfigs() replaces as a whole, at initialisation and on each refresh, and that lookups
 * read under the same mutex. Listeners are kept apart from the values and are told after a
 * refresh.
 */
#include "engine/sdk/LocalGameAnalytics.h"

#include <fstream>
#include <sstream>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/storage/DataFolder.h"

namespace Engine {

void LocalGameAnalytics::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  // Until this has run, or a refresh has, the map is empty and lookups return the caller's
  // default.
  LoadRemoteConfigs();
  AnalyticsLog::Append(kBackend, "initialize", CustomFields::object());
}

void LocalGameAnalytics::StartSession() {
  // Starts and ends alternate in the log: a second start without an end between them is dropped,
  // as is an end without a start.
  if (sessionRunning_) return;
  sessionRunning_ = true;
  AnalyticsLog::Append(kBackend, "session_start", CustomFields::object());
}

void LocalGameAnalytics::EndSession() {
  if (!sessionRunning_) return;
  sessionRunning_ = false;
  AnalyticsLog::Append(kBackend, "session_end", CustomFields::object());
}

void LocalGameAnalytics::NewDesignEvent(const std::string& eventName) {
  AnalyticsLog::Append(kBackend, eventName, CustomFields::object());
}

void LocalGameAnalytics::NewDesignEvent(const std::string& eventName, float eventValue) {
  CustomFields fields = CustomFields::object();
  fields["value"] = eventValue;
  AnalyticsLog::Append(kBackend, eventName, fields);
}

// The stand-in keeps no global custom fields, so there is nothing to merge into.
void LocalGameAnalytics::NewDesignEvent(const std::string& eventName, const CustomFields& customFields,
                                        bool mergeFields) {
  AnalyticsLog::Append(kBackend, eventName, customFields);
}

void LocalGameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) {
  CustomFields fields = CustomFields::object();
  fields["status"] = ToString(status);
  fields["progression01"] = progression01;
  AnalyticsLog::Append(kBackend, "progression", fields);
}

// Logs under the same event name as the shorter overload; the entries differ by the extra
// "progression02" and "score" fields.
void LocalGameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                             const std::string& progression02, int score) {
  CustomFields fields = CustomFields::object();
  fields["status"] = ToString(status);
  fields["progression01"] = progression01;
  fields["progression02"] = progression02;
  fields["score"] = score;
  AnalyticsLog::Append(kBackend, "progression", fields);
}

void LocalGameAnalytics::NewResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                                          const std::string& itemType, const std::string& itemId) {
  CustomFields fields = CustomFields::object();
  fields["flow"] = ToString(flow);
  fields["currency"] = currency;
  fields["amount"] = amount;
  fields["itemType"] = itemType;
  fields["itemId"] = itemId;
  AnalyticsLog::Append(kBackend, "resource", fields);
}

void LocalGameAnalytics::NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                                    const std::string& adPlacement) {
  CustomFields fields = CustomFields::object();
  fields["action"] = ToString(action);
  fields["adType"] = ToString(adType);
  fields["adSdkName"] = adSdkName;
  fields["adPlacement"] = adPlacement;
  AnalyticsLog::Append(kBackend, "ad", fields);
}

// Shares the "ad" event with the overload above; only this one writes an "error" field.
void LocalGameAnalytics::NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                                    const std::string& adPlacement, GAAdError error) {
  CustomFields fields = CustomFields::object();
  fields["action"] = ToString(action);
  fields["adType"] = ToString(adType);
  fields["adSdkName"] = adSdkName;
  fields["adPlacement"] = adPlacement;
  fields["error"] = ToString(error);
  AnalyticsLog::Append(kBackend, "ad", fields);
}

// A key that is present with empty text returns that empty text; the default is only for a missing
// key.
std::string LocalGameAnalytics::GetRemoteConfigsValueAsString(const std::string& key,
                                                             const std::string& defaultValue) {
  std::lock_guard<std::mutex> lock(remoteMutex_);
  auto it = remote_.find(key);
  return it == remote_.end() ? defaultValue : it->second;
}

int LocalGameAnalytics::AddRemoteConfigsUpdatedListener(std::function<void()> listener) {
  // Ids count up from 1 and are not reused, so removing an old id a second time cannot hit a newer
  // listener.
  int id = nextListener_++;
  listeners_[id] = std::move(listener);
  return id;
}

void LocalGameAnalytics::RemoveRemoteConfigsUpdatedListener(int id) { listeners_.erase(id); }

void LocalGameAnalytics::SubscribeMaxImpressions() { impressionsSubscribed_ = true; }

void LocalGameAnalytics::RefreshRemoteConfigs() {
  // The load releases remoteMutex_ before returning, so a listener can read the new values without
  // blocking on it.
  LoadRemoteConfigs();
  // A listener may remove itself while being told.
  std::vector<std::function<void()>> told;
  // The copies are taken in id order, which is the order of registration. A listener removed by an
  // earlier one in the same round is still called, because its copy already exists.
  for (auto& [id, listener] : listeners_) told.push_back(listener);
  for (auto& listener : told)
    if (listener) listener();
}

// Builds the new map from the file, then swaps it in. For {"a": "x", "b": 1.5, "c": true} the
// values become x, 1.5 and true as text; nested objects and arrays become compact JSON. A missing
// or damaged file leaves the map empty, so earlier values are dropped too.
void LocalGameAnalytics::LoadRemoteConfigs() {
  std::map<std::string, std::string> values;
  const std::filesystem::path& folder = DataFolder::Get();
  std::filesystem::path file = folder.empty() ? std::filesystem::path() : folder / kRemoteConfigFile;
  std::error_code ec;
  // With the error code argument, a failed check counts as "no file" instead of throwing.
  if (!file.empty() && std::filesystem::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off; bad input, including an empty file, gives a
    // discarded value that is tested next.
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
      Debug::LogWarning(std::string(kRemoteConfigFile) +
                        " is damaged (not a JSON object); remote configuration is ignored and defaults are used");
    } else {
      // Values are handed out as text, as the SDK does; numbers keep their JSON spelling.
      for (auto& [key, value] : parsed.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
  }
  // Locked only for the swap, so readers do not wait for the file to be read and parsed.
  std::lock_guard<std::mutex> lock(remoteMutex_);
  remote_ = std::move(values);
}

}  // namespace Engine
