#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogType { Info, Warning, Error, Exception };

// The engine's log. Every line goes to the log file when one is open, to the listeners
// (tests assert exact log texts through them) and, from the chosen level up, to stderr
// (stdout is kept for the tools' JSON output). A player starting the game from a
// terminal sees warnings and errors; --verbose shows everything.
class Debug {
 public:
  // What reaches stderr.
  enum class StderrLevel { Everything, Warnings, Nothing };
  // The log file stops growing here, so a noisy run cannot fill the disk.
  static constexpr std::uintmax_t kLogFileLimit = 4 * 1024 * 1024;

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
  static void SetStderrLevel(StderrLevel level);
  static StderrLevel stderrLevel();

  // Starts writing every line to `file`; the previous run's file is kept as `file`.1.
  // False (and nothing written) when the file cannot be opened.
  static bool OpenLogFile(const std::filesystem::path& file, std::uintmax_t limit = kLogFileLimit);
  static void CloseLogFile();
  static std::filesystem::path logFile();
};

}  // namespace Engine
