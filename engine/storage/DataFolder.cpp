/*
 * Works out which folder holds the game's data and keeps the chosen path for the rest of the
 * program. Resolve picks a candidate, makes it absolute and creates it, but does not store it: the
 * caller passes the result to Set before Get is of use.
 */
#include "engine/storage/DataFolder.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_log.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <system_error>

namespace Engine {

namespace {

// Empty until Set is called. Get hands out a reference to this object, so a later Set changes what
// earlier callers see.
std::filesystem::path& Current() {
  static std::filesystem::path folder;
  return folder;
}

std::string Utf8(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

void Warn(std::string* error, const std::string& message) {
  SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", message.c_str());
  if (error) *error = message;
}

std::filesystem::path PreferencePath(std::string* error) {
  char* pref = SDL_GetPrefPath("TumbleRoad", "TumbleRoad");
  if (!pref) {
    Warn(error, std::string("No preference folder for the game data (") + SDL_GetError() +
                    "); using the current folder");
    return std::filesystem::path(".");
  }
  // SDL gives UTF-8 with a trailing separator.
  std::filesystem::path folder(std::u8string(reinterpret_cast<const char8_t*>(pref)));
  // SDL allocated the string, and the path above already holds its own copy.
  SDL_free(pref);
  if (!folder.has_filename() && folder.has_parent_path()) folder = folder.parent_path();
  return folder;
}

}  // namespace

std::filesystem::path DataFolder::Resolve(std::optional<std::string> dataDirFlag,
                                          std::string* error) {
  std::filesystem::path folder;
  const char* fromEnvironment = std::getenv(kEnvironmentVariable);
  // The flag wins over the environment, and an empty value counts as not given.
  if (dataDirFlag && !dataDirFlag->empty()) {
    folder = *dataDirFlag;
  } else if (fromEnvironment && *fromEnvironment) {
    folder = fromEnvironment;
  } else {
    folder = PreferencePath(error);
  }

  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  if (!ec) folder = absolute.lexically_normal();
  // Drops a trailing separator: "/data/x/../save/" is normalised to "/data/save/" and ends as
  // "/data/save".
  if (!folder.has_filename() && folder.has_parent_path()) folder = folder.parent_path();

  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    Warn(error, "Cannot create the data folder '" + Utf8(folder) +
                    "': " + (ec ? ec.message() : std::string("a file of that name is in the way")));
  }
  // Returned even when creation failed, so callers must look at the error text to notice.
  return folder;
}

void DataFolder::Set(const std::filesystem::path& folder) { Current() = folder; }

const std::filesystem::path& DataFolder::Get() { return Current(); }

}  // namespace Engine
