#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Engine {

// Writes whole files on a thread of its own, so a save never holds up a frame. The
// caller hands over a snapshot taken on its own thread (a copy of the data and how to
// turn it into text); each file keeps only its latest snapshot, so one queued while an
// older one waits replaces it. Writes go through AtomicFile: a kill at any moment leaves
// the old file or a new one, never a mix.
class SaveWriter {
 public:
  using Snapshot = std::function<std::string()>;

  static SaveWriter& Get();
  SaveWriter() = default;
  // Writes what still waits, then stops: quitting never loses the last save.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Queues the file's next contents.
  void Submit(const std::filesystem::path& file, Snapshot snapshot);
  // Waits until everything queued so far has been written (or has failed).
  void Drain();
  // Why the last write of `file` failed, once, if it did.
  std::optional<std::string> TakeError(const std::filesystem::path& file);
  // Writes finished (successful or not) since the start.
  std::uint64_t finished() const;

 private:
  // A file's slot stays once made: a save once a second then costs no allocation, and
  // the key is the plain text of the path, which compares faster than a path does.
  struct Slot {
    std::filesystem::path file;
    Snapshot snapshot;  // the latest, while `queued`
    bool queued = false;
    std::optional<std::string> error;
  };
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::map<std::filesystem::path::string_type, Slot> slots_;
  int queued_ = 0;
  std::thread thread_;
  std::uint64_t finished_ = 0;
  bool writing_ = false;
  bool stop_ = false;
};

}  // namespace Engine
