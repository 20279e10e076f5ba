#include "engine/core/JsonText.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace Engine {

namespace {

// Texts and their values, with a cap on the texts' size so that a long run through many
// levels keeps the latest ones rather than all of them.
struct Kept {
  struct Entry {
    std::string text;
    bool comments = false;
    std::shared_ptr<const nlohmann::json> value;
  };
  static constexpr size_t kMaxBytes = size_t{24} << 20;
  std::mutex mutex;
  std::unordered_map<std::string, Entry> entries;
  std::deque<std::string> order;  // oldest first
  size_t bytes = 0;

  void Erase(const std::string& key) {
    auto it = entries.find(key);
    if (it == entries.end()) return;
    bytes -= it->second.text.size();
    entries.erase(it);
  }
  void Trim() {
    while (bytes > kMaxBytes && !order.empty()) {
      std::string oldest = std::move(order.front());
      order.pop_front();
      Erase(oldest);
    }
  }
};

Kept& kept() {
  static Kept k;
  return k;
}

}  // namespace

int JsonText::Depth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) {
        deepest = depth;
        if (deepest > limit) return deepest;
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string* error, bool allowComments) {
  if (Depth(text) > kMaxDepth) {
    if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text, nullptr, true, allowComments);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace Engine

namespace Engine {

std::shared_ptr<const nlohmann::json> JsonText::ParseKept(const std::string& key, std::string_view text,
                                                          std::string* error, bool allowComments) {
  Kept& k = kept();
  {
    std::lock_guard lock(k.mutex);
    if (auto it = k.entries.find(key); it != k.entries.end()) {
      if (it->second.comments == allowComments && it->second.text == text) return it->second.value;
      k.Erase(key);
    }
  }
  std::optional<nlohmann::json> parsed = Parse(text, error, allowComments);
  if (!parsed) return nullptr;
  auto value = std::make_shared<const nlohmann::json>(std::move(*parsed));
  std::lock_guard lock(k.mutex);
  k.Erase(key);
  k.entries[key] = {std::string(text), allowComments, value};
  k.order.push_back(key);
  k.bytes += text.size();
  k.Trim();
  return value;
}

void JsonText::ForgetKept() {
  Kept& k = kept();
  std::lock_guard lock(k.mutex);
  k.entries.clear();
  k.order.clear();
  k.bytes = 0;
}

}  // namespace Engine
