#pragma once
#include <filesystem>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

// Where the analytics stand-ins deliver: "analytics.jsonl" in the data folder, one JSON
// object a line with the time (seconds since 1970), the back end, the event and its fields.
class AnalyticsLog {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // Appends one line. Reports are fire-and-forget, so a failure is only logged (once);
  // without a data folder nothing is written.
  static void Append(std::string_view backend, std::string_view event, const nlohmann::ordered_json& fields);
  // The file of this run; empty without a data folder.
  static std::filesystem::path FilePath();
};

}  // namespace Engine
