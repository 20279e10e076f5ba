/*
 * Turns each event into a line of JSON and appends it to the log, opening and closing the file on
 * every call so that nothing stays buffered between events.
 */
#include "engine/sdk/AnalyticsLog.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/storage/DataFolder.h"

namespace Engine {

std::filesystem::path AnalyticsLog::FilePath() {
  const std::filesystem::path& folder = DataFolder::Get();
  return folder.empty() ? std::filesystem::path() : folder / kFileName;
}

void AnalyticsLog::Append(std::string_view backend, std::string_view event, const nlohmann::ordered_json& fields) {
  std::filesystem::path file = FilePath();
  if (file.empty()) return;
  using namespace std::chrono;
  // Dividing by 1000.0 keeps the milliseconds as a fraction: 1500 ms gives 1.5.
  double now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 1000.0;
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["time"] = now;
  line["backend"] = backend;
  line["event"] = event;
  line["fields"] = fields.is_null() ? nlohmann::ordered_json::object() : fields;
  // Indent -1 keeps the object on one line; replace substitutes invalid UTF-8, on which dump would
  // otherwise throw.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

#ifdef _WIN32
  // Paths are wide strings on Windows; binary mode keeps "\n" from becoming "\r\n".
  std::FILE* stream = _wfopen(file.c_str(), L"ab");
#else
  std::FILE* stream = std::fopen(file.c_str(), "ab");
#endif
  bool written = stream && std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // Buffered text may be written only on closing, so a failure here counts too.
  if (stream && std::fclose(stream) != 0) written = false;
  static bool warned = false;
  if (!written && !warned) {
    warned = true;
    Debug::LogWarning("Analytics events cannot be written to " + file.string() + "; they are dropped");
  }
}

}  // namespace Engine
