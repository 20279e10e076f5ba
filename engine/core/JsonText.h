#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// The one way files become JSON. Copying, printing and walking a value recurse once per
// level of nesting, so a hostile file nested a hundred thousand deep would overflow the
// stack far from where it was read; it is refused here instead.
class JsonText {
 public:
  // Deep enough for a hundred nested children in a scene, with room to spare.
  static constexpr int kMaxDepth = 512;

  // The value of `text`, or nothing with the reason in *error; the caller names the file.
  static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr,
                                             bool allowComments = false);

  // Like Parse, but a text already parsed under the same `key` (a file's name) gives the
  // value kept from then, for the whole process: a file read again after a restart of the
  // runtime is not parsed again, and an edited file (another text) is. Failures are not kept.
  static std::shared_ptr<const nlohmann::json> ParseKept(const std::string& key, std::string_view text,
                                                         std::string* error = nullptr, bool allowComments = false);
  // Forgets every kept value.
  static void ForgetKept();

  // The deepest nesting of arrays and objects, counted outside strings; stops counting
  // once past `limit`.
  static int Depth(std::string_view text, int limit = kMaxDepth);
};

}  // namespace Engine
