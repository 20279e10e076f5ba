#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class KeyValueStore;

// The process-wide key-value store, for game code that reads and writes its progress by
// key. Until Open (and again after Close) it works on an in-memory store, so code that
// uses it runs in tests without a data folder. Values set before Open are not carried
// into the opened store. See KeyValueStore for the typing and durability rules.
class PlayerPrefs {
 public:
  // Opens folder/"prefs.sqlite" as the store of this process, closing any earlier one.
  // False if the file could not be used and the values stay in memory for this run.
  // `background`: its checkpoints run off the caller's thread (the game's executables).
  static bool Open(const std::filesystem::path& folder, bool background = false);
  static void Close();
  static KeyValueStore& Store();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool SetInt(std::string_view key, int value);
  static bool SetFloat(std::string_view key, float value);
  static bool SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();
  static bool Save();
};

}  // namespace Engine
