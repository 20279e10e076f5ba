#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// The folder where the game keeps the player's data ("user.dat", "prefs.sqlite", ...).
class DataFolder {
 public:
  static constexpr const char* kEnvironmentVariable = "TUMBLEROAD_DATA_DIR";

  // The --data-dir value if given, else $TUMBLEROAD_DATA_DIR, else SDL's preference path
  // for the game; an empty value counts as not given. Returns an absolute path and
  // creates the folder. If it cannot be created, logs a warning, sets *error (if given)
  // and still returns the path, so the caller decides whether to go on.
  static std::filesystem::path Resolve(std::optional<std::string> dataDirFlag,
                                       std::string* error = nullptr);

  // The folder of this run; empty until Set is called.
  static void Set(const std::filesystem::path& folder);
  static const std::filesystem::path& Get();
};

}  // namespace Engine
