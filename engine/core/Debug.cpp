#include "engine/core/Debug.h"

#include <cstdio>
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
int g_nextId = 1;
bool g_quiet = false;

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
  if (!g_quiet) {
    std::fprintf(stderr, "%s%.*s\n", Label(type), static_cast<int>(message.size()), message.data());
  }
  // Copy: a listener may remove itself while being called.
  auto sinks = Sinks();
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

}  // namespace Engine
