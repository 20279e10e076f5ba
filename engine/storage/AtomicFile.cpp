#include "engine/storage/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

// The only platform calls of the storage layer: syncing a file and a folder to disk.
#if defined(__unix__) || defined(__APPLE__)
#define TUMBLEROAD_POSIX_FILES 1
#include <fcntl.h>
#include <unistd.h>
#elif defined(_WIN32)
#include <io.h>
#include <process.h>
#endif

namespace Engine {

namespace {

struct WriteCounters {
  std::atomic<std::uint64_t> total{0};
  std::mutex mutex;
  std::map<std::string, std::uint64_t, std::less<>> byName;
};

WriteCounters& Counters() {
  static WriteCounters counters;
  return counters;
}

std::string Utf8(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::FILE* OpenFile(const std::filesystem::path& file, bool write) {
#ifdef _WIN32
  return _wfopen(file.c_str(), write ? L"wb" : L"rb");
#else
  return std::fopen(file.c_str(), write ? "wb" : "rb");
#endif
}

long ProcessId() {
#if defined(TUMBLEROAD_POSIX_FILES)
  return static_cast<long>(getpid());
#elif defined(_WIN32)
  return static_cast<long>(_getpid());
#else
  return 0;
#endif
}

// Pushes the file's data from the OS cache to the disk, so the rename never publishes a
// name whose data is still only in memory.
bool SyncFile(std::FILE* stream) {
#if defined(TUMBLEROAD_POSIX_FILES)
  return fsync(fileno(stream)) == 0;
#elif defined(_WIN32)
  return _commit(_fileno(stream)) == 0;
#else
  return true;
#endif
}

// Makes the rename itself durable. Best effort: some file systems cannot sync a folder,
// and the new file is in place either way.
void SyncFolder(const std::filesystem::path& folder) {
#if defined(TUMBLEROAD_POSIX_FILES)
  int flags = O_RDONLY;
#ifdef O_DIRECTORY
  flags |= O_DIRECTORY;
#endif
  int fd = open(folder.empty() ? "." : folder.c_str(), flags);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
#else
  (void)folder;
#endif
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

bool AtomicFile::WriteAtomic(const std::filesystem::path& file, std::string_view contents,
                             std::string* error) {
  if (!file.has_filename()) {
    return Fail(error, "cannot write '" + Utf8(file) + "': not a file name");
  }
  // Unique per process and call, so two writers never share a temporary file.
  static std::atomic<std::uint64_t> sequence{0};
  std::filesystem::path temp =
      file.parent_path() / ("." + Utf8(file.filename()) + ".tmp-" + std::to_string(ProcessId()) +
                            "-" + std::to_string(sequence++));

  std::FILE* stream = OpenFile(temp, true);
  if (!stream) {
    int code = errno;
    return Fail(error, "cannot create '" + Utf8(temp) + "': " + std::strerror(code));
  }
  std::string problem;
  if (!contents.empty() &&
      std::fwrite(contents.data(), 1, contents.size(), stream) != contents.size()) {
    problem = std::string("write failed: ") + std::strerror(errno);
  } else if (std::fflush(stream) != 0) {
    problem = std::string("flush failed: ") + std::strerror(errno);
  } else if (!SyncFile(stream)) {
    problem = std::string("sync failed: ") + std::strerror(errno);
  }
  // A full disk can show up only at close.
  if (std::fclose(stream) != 0 && problem.empty()) {
    problem = std::string("close failed: ") + std::strerror(errno);
  }
  std::error_code ec;
  if (!problem.empty()) {
    std::filesystem::remove(temp, ec);
    return Fail(error, "cannot write '" + Utf8(temp) + "': " + problem);
  }

  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return Fail(error, "cannot replace '" + Utf8(file) + "': " + ec.message());
  }
  SyncFolder(file.parent_path());

  WriteCounters& counters = Counters();
  counters.total++;
  std::lock_guard<std::mutex> lock(counters.mutex);
  counters.byName[Utf8(file.filename())]++;
  return true;
}

std::optional<std::string> AtomicFile::ReadAll(const std::filesystem::path& file) {
  std::FILE* stream = OpenFile(file, false);
  if (!stream) return std::nullopt;
  std::string contents;
  char buffer[64 * 1024];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
    contents.append(buffer, got);
  }
  // A folder opens fine on some systems and only fails here.
  bool failed = std::ferror(stream) != 0;
  std::fclose(stream);
  if (failed) return std::nullopt;
  return contents;
}

std::uint64_t AtomicFile::WriteCount() { return Counters().total.load(); }

std::uint64_t AtomicFile::WriteCount(std::string_view fileName) {
  WriteCounters& counters = Counters();
  std::lock_guard<std::mutex> lock(counters.mutex);
  auto found = counters.byName.find(fileName);
  return found == counters.byName.end() ? 0 : found->second;
}

}  // namespace Engine
