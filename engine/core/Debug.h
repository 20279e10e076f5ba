#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogType { Info, Warning, Error, Exception };

// The engine's log. Every line goes to stderr (stdout is kept for the tools' JSON
// output) and to any listeners, which tests use to assert exact log texts.
class Debug {
 public:
  using Listener = std::function<void(LogType, std::string_view)>;

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void LogException(const std::exception& e);
  static void Write(LogType type, std::string_view message);

  // Returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  // Silences stderr (the listeners still hear everything); for noisy tests and benches.
  static void SetQuiet(bool quiet);
};

}  // namespace Engine
