#pragma once
#include <exception>
#include <string>

namespace GameCore {

// The game's log front: plain engine log lines, no prefix, no state.
class Message {
 public:
  static void Log(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message);
  static void Exception(const std::exception& exception);
};

}  // namespace GameCore
