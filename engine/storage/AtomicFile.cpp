/*
 * Replaces whole files by way of a temporary sibling, reads regular files back, and clears out
 * temporaries whose writer has exited. The temporary's name carries the writer's process id, which
 * is what later lets the cleanup tell a dead writer's leftovers from a write in progress. The
 * order in a write matters: data is written, flushed, synced and closed before the rename, and the
 * folder is synced after it. Only writes that get that far are counted, in counters shared by the
 * whole process.
 */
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
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(_WIN32)
#include <io.h>
#include <process.h>
#endif

namespace Engine {

namespace {

// The total is atomic and is read without the lock; the map needs the mutex. Its std::less<>
// comparator lets a string_view be looked up without building a std::string first.
struct WriteCounters {
  std::atomic<std::uint64_t> total{0};
  std::mutex mutex;
  std::map<std::string, std::uint64_t, std::less<>> byName;
};

// Created on first use, which C++ makes safe even when several threads arrive together.
WriteCounters& Counters() {
  static WriteCounters counters;
  return counters;
}

std::string Utf8(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Binary mode keeps the bytes as given, since text mode on Windows would translate line endings.
// Paths there are wide strings, hence the separate call.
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
  // A bare file name has an empty parent path, which open() would reject, so the current folder
  // stands in for it.
  int fd = open(folder.empty() ? "." : folder.c_str(), flags);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
#else
  (void)folder;
#endif
}

// The result is false in every case, so a bool function can report and leave in one return
// statement.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// "Permission denied" reads as "permission denied" inside a sentence.
std::string Reason(int code) {
  std::string text = std::strerror(code);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

const char* KindOf(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::fifo: return "a named pipe";
    case std::filesystem::file_type::character: return "a character device";
    case std::filesystem::file_type::block: return "a block device";
    case std::filesystem::file_type::socket: return "a socket";
    default: return "something other than a file";
  }
}

std::string TemporaryPrefix(std::string_view fileName) { return "." + std::string(fileName) + ".tmp-"; }

// Whether a process of this id may still be writing.
bool ProcessAlive(long pid) {
  // Our own id counts as alive, so a cleanup never takes a temporary that another thread of this
  // process is still writing.
  if (pid == ProcessId()) return true;
#if defined(TUMBLEROAD_POSIX_FILES)
  // Signal 0 delivers nothing and only checks that the process exists. A failure such as EPERM
  // still means there is a process, owned by someone else, so only ESRCH counts as gone.
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
#else
  return false;
#endif
}

// The writer's process id of "<prefix><pid>-<n>", or nothing for another name.
std::optional<long> WriterOf(const std::string& name, const std::string& prefix) {
  if (name.rfind(prefix, 0) != 0) return std::nullopt;
  std::string_view rest(name);
  rest.remove_prefix(prefix.size());
  std::size_t dash = rest.find('-');
  // Both numbers need at least one digit, and the process id may have no more than 18. With the
  // prefix ".user.dat.tmp-", the name ".user.dat.tmp-412-7" gives 412, while ".user.dat.tmp-412-"
  // gives nothing.
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() || dash > 18) return std::nullopt;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (i == dash) continue;
    if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
  }
  return std::stol(std::string(rest.substr(0, dash)));
}

}  // namespace

bool AtomicFile::WriteAtomic(const std::filesystem::path& file, std::string_view contents,
                             std::string* error) {
  // An empty path or one ending in a separator, such as "saves/", names no file to replace.
  if (!file.has_filename()) {
    return Fail(error, "cannot write '" + Utf8(file) + "': not a file name");
  }
  std::error_code statusError;
  std::filesystem::file_status target = std::filesystem::status(file, statusError);
  // A missing target passes, as a first write is normal; that is why statusError is not looked at.
  if (std::filesystem::exists(target) && !std::filesystem::is_regular_file(target)) {
    return Fail(error, "cannot replace '" + Utf8(file) + "': it is " + KindOf(target.type()) + ", not a regular file");
  }
  // Unique per process and call, so two writers never share a temporary file.
  static std::atomic<std::uint64_t> sequence{0};
  // The temporary sits beside the target because a rename cannot cross file systems. For process
  // 412, whose first write is to "saves/user.dat", it is "saves/.user.dat.tmp-412-0"; the number
  // goes up with each call, whatever the target.
  std::filesystem::path temp =
      file.parent_path() / (TemporaryPrefix(Utf8(file.filename())) + std::to_string(ProcessId()) + "-" +
                            std::to_string(sequence++));

  std::FILE* stream = OpenFile(temp, true);
  if (!stream) {
    // Copied at once, because building the message may itself change errno.
    int code = errno;
    return Fail(error, "cannot create '" + Utf8(temp) + "': " + std::strerror(code));
  }
  std::string problem;
  // Each step runs only if the one before it succeeded, so the first failure is the one reported.
  // Empty contents skip fwrite and produce a file of length zero.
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
    // The stream is already closed here, which Windows needs before it will delete the file. A
    // failed removal is ignored so that the write error is what gets reported.
    std::filesystem::remove(temp, ec);
    return Fail(error, "cannot write '" + Utf8(temp) + "': " + problem);
  }

  // This is the moment the new contents become visible under the real name; every failure before
  // it leaves the target as it was.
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

std::optional<std::string> AtomicFile::ReadAll(const std::filesystem::path& file, std::string* error) {
#if defined(TUMBLEROAD_POSIX_FILES)
  // Opened without blocking, so a named pipe in the file's place is seen, not waited on.
  int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Saved before the status call below, which may overwrite errno.
    const int code = errno;
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(file, ec);
    // A socket cannot be opened at all; say what it is rather than "no such device".
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
      Fail(error, std::string("not a regular file (") + KindOf(status.type()) + ")");
    else
      Fail(error, Reason(code));
    return std::nullopt;
  }
  struct stat info {};
  // The check is made on the open descriptor, not the path, so it covers the very file that will
  // be read even if the name is changed meanwhile.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    std::error_code ec;
    Fail(error, std::string("not a regular file (") + KindOf(std::filesystem::status(file, ec).type()) + ")");
    close(fd);
    return std::nullopt;
  }
  // Non-blocking mode was wanted only for the open; the reads below use ordinary blocking mode.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // On success the stream owns the descriptor and fclose closes it too. Only when fdopen fails
  // must it be closed by hand.
  std::FILE* stream = fdopen(fd, "rb");
  if (!stream) {
    Fail(error, Reason(errno));
    close(fd);
    return std::nullopt;
  }
#else
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    Fail(error, std::string("not a regular file (") + KindOf(status.type()) + ")");
    return std::nullopt;
  }
  std::FILE* stream = OpenFile(file, false);
  if (!stream) {
    Fail(error, Reason(errno));
    return std::nullopt;
  }
#endif
  std::string contents;
  char buffer[64 * 1024];
  std::size_t got;
  // fread returns 0 both at the end and on an error, so ferror has to tell them apart afterwards.
  // An empty file yields an empty string, not nullopt.
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
    contents.append(buffer, got);
  }
  // A folder opens fine on some systems and only fails here.
  bool failed = std::ferror(stream) != 0;
  // Taken before fclose, which may change errno.
  int code = errno;
  std::fclose(stream);
  if (failed) {
    Fail(error, Reason(code));
    return std::nullopt;
  }
  return contents;
}

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& folder, std::string_view fileName) {
  const std::string prefix = TemporaryPrefix(fileName);
  int removed = 0;
  std::error_code ec;
  // Errors end the loop without being reported, so a folder that does not exist simply gives 0.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = Utf8(it->path().filename());
    std::optional<long> writer = WriterOf(name, prefix);
    std::error_code typeError;
    if (!writer || ProcessAlive(*writer) || !it->is_regular_file(typeError)) continue;
    std::error_code removeError;
    if (std::filesystem::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

std::uint64_t AtomicFile::WriteCount() { return Counters().total.load(); }

std::uint64_t AtomicFile::WriteCount(std::string_view fileName) {
  WriteCounters& counters = Counters();
  std::lock_guard<std::mutex> lock(counters.mutex);
  auto found = counters.byName.find(fileName);
  return found == counters.byName.end() ? 0 : found->second;
}

}  // namespace Engine
