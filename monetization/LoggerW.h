#pragma once
#include <atomic>
#include <string>

namespace GameCode {

// A log wrapper the ad package can switch off as a whole.
class LoggerW {
 public:
  // Created under a lock the first time it is needed.
  static LoggerW& Instance();
  void Log(const std::string& message) const;
  void Open() { open_ = true; }
  void Close() { open_ = false; }
  bool isOpen() const { return open_; }

 private:
  LoggerW() = default;
  std::atomic<bool> open_{true};
};

}  // namespace GameCode
