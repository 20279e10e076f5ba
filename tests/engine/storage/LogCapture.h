/*
 * Swaps SDL's global log output function for one that appends each message to a list, and puts the
 * earlier one back on destruction. Nested captures must end in reverse order of creation, since
 * each one restores the function it found.
 */
#pragma once
#include <SDL_log.h>

#include <string>
#include <vector>

// Collects SDL log lines while it lives, so tests can check what was reported.
class LogCapture {
 public:
  LogCapture() {
    // The earlier function has to be read before the next call overwrites it.
    SDL_LogGetOutputFunction(&previous_, &previousData_);
    SDL_LogSetOutputFunction(&LogCapture::Record, this);
  }
  ~LogCapture() { SDL_LogSetOutputFunction(previous_, previousData_); }
  // SDL keeps this object's address as callback data, so a copy could not take its place.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }

  bool Contains(const std::string& text) const {
    for (const std::string& line : lines_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  static void Record(void* self, int, SDL_LogPriority, const char* message) {
    static_cast<LogCapture*>(self)->lines_.push_back(message);
  }

  SDL_LogOutputFunction previous_ = nullptr;
  void* previousData_ = nullptr;
  std::vector<std::string> lines_;
};
