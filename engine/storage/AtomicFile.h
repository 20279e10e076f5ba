#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Whole-file writes that never leave a half-written file behind: the new contents go to
// a temporary file in the same folder, are flushed to the disk, and the temporary file
// is renamed over the target. A reader (or the next run after a crash) sees either the
// old file or the new one.
class AtomicFile {
 public:
  // Returns true once the target holds contents. On failure the target is untouched,
  // the temporary file is removed, and *error (if given) says why. The folder must
  // exist; it is not created. A target that exists and is not a regular file (a device,
  // a pipe, a folder) is refused: renaming over it would replace the node itself.
  static bool WriteAtomic(const std::filesystem::path& file, std::string_view contents,
                          std::string* error = nullptr);

  // The whole file, or nothing if it cannot be opened or read, with the reason in *error
  // ("permission denied", "not a regular file (a named pipe)"). Only regular files are
  // read: a named pipe would block the reader forever.
  static std::optional<std::string> ReadAll(const std::filesystem::path& file, std::string* error = nullptr);

  // Removes the temporary files that writes of `fileName` in `folder` left behind when
  // their process was killed (".user.dat.tmp-<pid>-<n>" of a process that is gone).
  // Returns how many were removed.
  static int RemoveStaleTemporaries(const std::filesystem::path& folder, std::string_view fileName);

  // Successful atomic writes in this process: all of them, or those whose target has the
  // given file name ("user.dat"), whatever its folder.
  static std::uint64_t WriteCount();
  static std::uint64_t WriteCount(std::string_view fileName);
};

}  // namespace Engine
