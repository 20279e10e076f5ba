#include "engine/storage/PlayerPrefs.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/Subsystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SaveWriter.h"

namespace Engine {

namespace {

std::unique_ptr<KeyValueStore>& Current() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

// The store that commits in the background, if any.
KeyValueStore* s_paced = nullptr;

// Joins the frame while the store commits in the background: a change made in one frame
// is on disk by the end of the next, so a kill takes at most the last frame's changes.
class PrefsCommitPacer : public Subsystem {
 public:
  void LateFrame() override {
    if (s_paced) s_paced->KeepUp();
  }
};

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& folder, bool background) {
  // The old store closes first, so reopening the same folder never holds two connections.
  s_paced = nullptr;
  Current().reset();
  Current() = std::make_unique<KeyValueStore>(folder);
  if (background) {
    Current()->WriteInBackground();
    // A save file queued after a change of the store is written once the change is in.
    SaveWriter::Get().SetBarrier(Current()->CommitBarrier());
    Runtime::Get().GetSubsystem<PrefsCommitPacer>();
    s_paced = Current().get();
  }
  return Current()->IsPersistent();
}

void PlayerPrefs::Close() {
  s_paced = nullptr;
  Current().reset();
}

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
