/*
 * Sends each line to the log file first, then to stderr if the level and the quiet flag allow it,
 * and last to the listeners. The Log functions all go through Write, which adds the label for the
 * file and stderr, while listeners get the type and the bare message. Opening a log file replaces
 * the one in use.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <string>
#include <exception>
#include <vector>

namespace Engine {

namespace {
struct Sink {
  int id;
  Debug::Listener listener;
};
std::vector<Sink>& Sinks() {
  static std::vector<Sink> sinks;
  return sinks;
}
// Ids only count up, so the id of a removed listener is not handed out again.
int g_nextId = 1;
bool g_quiet = false;
Debug::StderrLevel g_level = Debug::StderrLevel::Warnings;

struct LogFile {
  std::FILE* file = nullptr;
  std::filesystem::path path;
  std::uintmax_t written = 0;
  std::uintmax_t limit = 0;
  bool full = false;
};
LogFile& File() {
  static LogFile f;
  return f;
}

void WriteFile(const char* label, std::string_view message) {
  LogFile& f = File();
  if (!f.file || f.full) return;
  // Label, message and newline: a warning of "hello" counts 10 + 5 + 1 = 16 bytes.
  const std::uintmax_t size = std::char_traits<char>::length(label) + message.size() + 1;
  // A line that ends exactly at the limit still fits: with 90 of 100 written, 10 bytes pass and 11
  // do not. The first line that does not fit is replaced by the notice, which is not counted, and
  // from then on even short lines are dropped.
  if (f.written + size > f.limit) {
    std::fputs("[warning] the log is full; later lines are not kept\n", f.file);
    std::fflush(f.file);
    f.full = true;
    return;
  }
  // The length is passed explicitly because a string_view need not end in a null character.
  std::fprintf(f.file, "%s%.*s\n", label, static_cast<int>(message.size()), message.data());
  // Flushed line by line: the last lines before a crash are the ones that matter.
  std::fflush(f.file);
  f.written += size;
}

const char* Label(LogType type) {
  switch (type) {
    case LogType::Info: return "";
    case LogType::Warning: return "[warning] ";
    case LogType::Error: return "[error] ";
    case LogType::Exception: return "[exception] ";
  }
  return "";
}
}  // namespace

void Debug::Log(std::string_view message) { Write(LogType::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }
void Debug::LogException(const std::exception& e) { Write(LogType::Exception, e.what()); }

void Debug::Write(LogType type, std::string_view message) {
  WriteFile(Label(type), message);
  // Warnings lets through every type but Info; Nothing matches neither side.
  const bool shown = g_level == StderrLevel::Everything || (g_level == StderrLevel::Warnings && type != LogType::Info);
  if (!g_quiet && shown) {
    std::fprintf(stderr, "%s%.*s\n", Label(type), static_cast<int>(message.size()), message.data());
  }
  // Copy: a listener may remove itself while being called.
  auto sinks = Sinks();
  // Because of the copy, a listener added during this loop first hears the next line, and one
  // removed by an earlier listener still gets this one.
  for (auto& s : sinks) s.listener(type, message);
}

int Debug::AddListener(Listener listener) {
  int id = g_nextId++;
  Sinks().push_back({id, std::move(listener)});
  return id;
}

void Debug::RemoveListener(int id) {
  auto& sinks = Sinks();
  std::erase_if(sinks, [id](const Sink& s) { return s.id == id; });
}

void Debug::SetQuiet(bool quiet) { g_quiet = quiet; }
void Debug::SetStderrLevel(StderrLevel level) { g_level = level; }
Debug::StderrLevel Debug::stderrLevel() { return g_level; }

bool Debug::OpenLogFile(const std::filesystem::path& file, std::uintmax_t limit) {
  // Closed before the rename, since the same path may be the one now open. If opening then fails,
  // no log file is left, so the warning below reaches only stderr and the listeners.
  CloseLogFile();
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::filesystem::path previous = file;
    // Appended to the whole name: "game.log" becomes "game.log.1". With the error code a failed
    // rename does not throw, and opening goes ahead.
    previous += ".1";
    std::filesystem::rename(file, previous, ec);
  }
  std::FILE* f = std::fopen(file.string().c_str(), "w");
  if (!f) {
    LogWarning("could not open the log file " + file.string());
    return false;
  }
  LogFile& log = File();
  log.file = f;
  log.path = file;
  log.written = 0;
  log.limit = limit;
  log.full = false;
  return true;
}

void Debug::CloseLogFile() {
  LogFile& log = File();
  if (log.file) std::fclose(log.file);
  // The null file pointer turns WriteFile into a no-op, and logFile() returns an empty path again.
  log = LogFile{};
}

std::filesystem::path Debug::logFile() { return File().path; }

}  // namespace Engine
