/*
 * Forwards each key operation to one KeyValueStore held in a function-local static. Reads and
 * writes reach it through Store(), which makes an in-memory store when none is held, so no call
 * depends on Open having run. Open and Close destroy the held store, so a reference taken from
 * Store() earlier dangles afterwards.
 */
#include "engine/storage/PlayerPrefs.h"

#include <memory>

#include "engine/storage/KeyValueStore.h"

namespace Engine {

namespace {

// Destroyed at normal process exit, so a store nobody closed still runs its destructor then.
std::unique_ptr<KeyValueStore>& Current() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& folder, bool background) {
  // The old store closes first, so reopening the same folder never holds two connections.
  Current().reset();
  Current() = std::make_unique<KeyValueStore>(folder);
  // Does nothing if the file failed to open, since the store then lives in memory.
  if (background) Current()->CheckpointInBackground();
  return Current()->IsPersistent();
}

void PlayerPrefs::Close() { Current().reset(); }

KeyValueStore& PlayerPrefs::Store() {
  if (!Current()) Current() = std::make_unique<KeyValueStore>();
  return *Current();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return Store().GetInt(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}

bool PlayerPrefs::SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
  return Store().SetFloat(key, value);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  return Store().SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }

bool PlayerPrefs::DeleteKey(std::string_view key) { return Store().DeleteKey(key); }

bool PlayerPrefs::DeleteAll() { return Store().DeleteAll(); }

bool PlayerPrefs::Save() { return Store().Save(); }

}  // namespace Engine
