/*
 * Turns JSON text into nlohmann values, trying a quick reader first and handing whatever it
 * declines to nlohmann's parser, so a failure is described by that parser or by the depth check.
 * ParseKept adds a cache by key, which returns a stored value only when both the text and the
 * comment setting match. A mutex guards the cache, while the parsing itself runs outside the lock.
 * Values are shared and const, so one that is evicted lives on for as long as a caller holds it.
 */
#include "engine/core/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "engine/core/Utf8.h"

namespace Engine {

namespace {

// Texts and their values, with a cap on the texts' size so that a long run through many
// levels keeps the latest ones rather than all of them.
struct Kept {
  // The full text is stored so that a key reused with different content is noticed by comparing.
  struct Entry {
    std::string text;
    bool comments = false;
    std::shared_ptr<const nlohmann::json> value;
  };
  // 24 * 1048576 = 25165824 bytes, counting the texts only, not the keys or the parsed values.
  static constexpr size_t kMaxBytes = size_t{24} << 20;
  std::mutex mutex;
  std::unordered_map<std::string, Entry> entries;
  std::deque<std::string> order;  // oldest first
  // Sum of the text sizes in `entries`; whatever adds or removes an entry must adjust it.
  size_t bytes = 0;

  // An unknown key is ignored, since `order` can name a key whose entry is already gone.
  void Erase(const std::string& key) {
    auto it = entries.find(key);
    if (it == entries.end()) return;
    bytes -= it->second.text.size();
    entries.erase(it);
  }
  // A single text above the cap is evicted straight after it is added; its caller still gets the
  // value.
  void Trim() {
    while (bytes > kMaxBytes && !order.empty()) {
      std::string oldest = std::move(order.front());
      order.pop_front();
      Erase(oldest);
    }
  }
};

// A reader for well-formed files that builds the same values as nlohmann's parser (the
// last of two equal keys wins, non-negative integers are unsigned, numbers too big for 64
// bits are floats) at a fraction of its cost. It gives up on anything unusual: a fault,
// a byte-order mark, a number it cannot read exactly, nesting past the limit. Then the
// text goes to nlohmann's parser, which reads it the same or names the fault as always.
class FastReader {
 public:
  // Keeps pointers into `text`, which must outlive the reader.
  FastReader(std::string_view text, bool comments) : p_(text.data()), end_(text.data() + text.size()), comments_(comments) {}

  // The whole text must be consumed, so anything but space after the value is a failure. After a
  // failure `out` may be half filled and must be dropped.
  bool Read(nlohmann::json& out) {
    if (!SkipSpace() || !Value(out, 0) || !SkipSpace()) return false;
    return p_ == end_;
  }
  bool sawComment() const { return sawComment_; }

 private:
  using json = nlohmann::json;

  // Reaching the end of the text is a success here; only a malformed or unclosed comment fails.
  // With comments off a slash stays unread, and the caller rejects it.
  bool SkipSpace() {
    for (;;) {
      while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
      if (p_ == end_ || *p_ != '/' || !comments_) return true;
      sawComment_ = true;
      if (end_ - p_ < 2) return false;
      if (p_[1] == '/') {
        p_ += 2;
        while (p_ < end_ && *p_ != '\n' && *p_ != '\r') ++p_;
      } else if (p_[1] == '*') {
        const char* close = nullptr;
        for (const char* q = p_ + 2; q + 1 < end_; ++q)
          if (q[0] == '*' && q[1] == '/') {
            close = q;
            break;
          }
        if (!close) return false;
        p_ = close + 2;
      } else {
        return false;
      }
    }
  }

  // Each container passes its depth plus one, so the outermost bracket is level 1, the same count
  // that Depth gives.
  bool Value(json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return Object(out, depth + 1);
      case '[': return Array(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't': return Literal("true", 4, out, json(true));
      case 'f': return Literal("false", 5, out, json(false));
      case 'n': return Literal("null", 4, out, json(nullptr));
      default: return Number(out);
    }
  }

  // The length is checked first, so the comparison can't run past the end. What follows the word
  // is left to the caller: in "truex" the "x" is neither a comma, a closing bracket nor the end.
  bool Literal(const char* word, size_t length, json& out, json value) {
    if (static_cast<size_t>(end_ - p_) < length || std::memcmp(p_, word, length) != 0) return false;
    p_ += length;
    out = std::move(value);
    return true;
  }

  bool Object(json& out, int depth) {
    if (depth > JsonText::kMaxDepth) return false;
    ++p_;
    out = json::object();
    auto& members = out.get_ref<json::object_t&>();
    if (!SkipSpace()) return false;
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    for (;;) {
      if (p_ == end_ || *p_ != '"') return false;
      std::string key;
      if (!String(key) || !SkipSpace() || p_ == end_ || *p_ != ':') return false;
      ++p_;
      // As nlohmann's parser does: a repeated key takes the later value.
      json& slot = members[std::move(key)];
      if (!SkipSpace() || !Value(slot, depth) || !SkipSpace() || p_ == end_) return false;
      if (*p_ == '}') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      // The loop now demands a quote, so a trailing comma as in {"a":1,} is refused.
      if (!SkipSpace()) return false;
    }
  }

  bool Array(json& out, int depth) {
    if (depth > JsonText::kMaxDepth) return false;
    ++p_;
    out = json::array();
    auto& items = out.get_ref<json::array_t&>();
    if (!SkipSpace()) return false;
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    for (;;) {
      // The element is built in place; nested calls write only inside it, so the reference to it
      // stays valid.
      items.emplace_back();
      if (!Value(items.back(), depth) || !SkipSpace() || p_ == end_) return false;
      if (*p_ == ']') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      if (!SkipSpace()) return false;
    }
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  // Moves on only when all four digits are good. "00e9" gives 14 * 16 + 9 = 233.
  bool Hex4(unsigned& code) {
    if (end_ - p_ < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = Hex(p_[i]);
      if (h < 0) return false;
      code = code * 16 + static_cast<unsigned>(h);
    }
    p_ += 4;
    return true;
  }
  // One UTF-8 sequence of two to four bytes, with the same byte ranges nlohmann accepts.
  bool Multibyte() {
    const auto byte = [&](ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
    const unsigned char lead = byte(0);
    int length = 0;
    // The second byte's range is narrower after some leads: E0 and F0 would allow overlong forms,
    // ED would allow surrogates, and F4 would pass U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // Must come before the later bytes are read, as the text may end in the middle of a sequence.
    if (end_ - p_ < length) return false;
    if (byte(1) < low || byte(1) > high) return false;
    for (int i = 2; i < length; ++i)
      if (byte(i) < 0x80 || byte(i) > 0xBF) return false;
    p_ += length;
    return true;
  }

  // Enters at the opening quote. Plain stretches are checked byte by byte but appended in one go;
  // only escapes are added singly.
  bool String(std::string& s) {
    ++p_;
    for (;;) {
      const char* start = p_;
      while (p_ < end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20) break;
        if (c < 0x80) {
          ++p_;
        } else if (!Multibyte()) {
          return false;
        }
      }
      s.append(start, p_);
      // Raw control characters must be escaped in JSON, so one ends the reading just as a missing
      // closing quote does.
      if (p_ == end_ || static_cast<unsigned char>(*p_) < 0x20) return false;
      if (*p_ == '"') {
        ++p_;
        return true;
      }
      // An escape.
      if (++p_ == end_) return false;
      const char e = *p_++;
      switch (e) {
        case '"': s += '"'; break;
        case '\\': s += '\\'; break;
        case '/': s += '/'; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'n': s += '\n'; break;
        case 'r': s += '\r'; break;
        case 't': s += '\t'; break;
        case 'u': {
          unsigned code = 0;
          if (!Hex4(code)) return false;
          // A low surrogate is valid only as the second half of a pair.
          if (code >= 0xDC00 && code <= 0xDFFF) return false;
          if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(s, code);
          break;
        }
        default: return false;
      }
    }
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // Walks JSON's own grammar first, so from_chars never gets a form that JSON bans, such as "1.".
  // After a leading zero no more digits are taken, so "01" leaves a "1" that the caller refuses.
  bool Number(json& out) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !Digit(*p_)) return false;
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ < end_ && Digit(*p_)) ++p_;
    }
    const char* digitsEnd = p_;
    bool isFloat = false;
    if (p_ < end_ && *p_ == '.') {
      isFloat = true;
      ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ < end_ && Digit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      isFloat = true;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ < end_ && Digit(*p_)) ++p_;
    }
    if (!isFloat) {
      const char* digits = start + (negative ? 1 : 0);
      // Up to 18 digits always fit; longer ones are left to nlohmann's reading.
      if (digitsEnd - digits > 18) return false;
      std::uint64_t n = 0;
      for (const char* d = digits; d < digitsEnd; ++d) n = n * 10 + static_cast<std::uint64_t>(*d - '0');
      if (negative)
        out = static_cast<json::number_integer_t>(-static_cast<json::number_integer_t>(n));
      else
        out = static_cast<json::number_unsigned_t>(n);
      return true;
    }
    double d = 0;
    auto [ptr, ec] = std::from_chars(start, p_, d);
    // A value out of range for a double is declined too, leaving the verdict to nlohmann's parser.
    if (ec != std::errc() || ptr != p_ || !std::isfinite(d)) return false;
    out = d;
    return true;
  }

  const char* p_;
  const char* end_;
  bool comments_;
  bool sawComment_ = false;
};

// Built on first use, which the language makes thread-safe.
Kept& kept() {
  static Kept k;
  return k;
}

}  // namespace

// Counts brackets without parsing, skipping those inside strings. It stops at the first level past
// the limit: "[[[" with a limit of 2 returns 3.
int JsonText::Depth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote doesn't end the string.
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
      // Surplus closing brackets are ignored, so the depth can't go negative and hide later
      // nesting.
      --depth;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string* error, bool allowComments) {
  {
    nlohmann::json value;
    FastReader reader(text, allowComments);
    // Brackets inside comments count towards the depth limit too.
    if (reader.Read(value) && (!reader.sawComment() || Depth(text) <= kMaxDepth)) return value;
  }
  // Text that is too deep is refused here, before nlohmann's parser sees it.
  if (Depth(text) > kMaxDepth) {
    if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  try {
    // Exceptions are switched on to get the message, then caught below, so a syntax fault reaches
    // callers as nullopt.
    return nlohmann::json::parse(text, nullptr, true, allowComments);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace Engine

namespace Engine {

// Returns null when the text can't be parsed, and keeps nothing for it.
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
  // No lock is held here, so other threads can use the cache during a long parse.
  std::optional<nlohmann::json> parsed = Parse(text, error, allowComments);
  if (!parsed) return nullptr;
  auto value = std::make_shared<const nlohmann::json>(std::move(*parsed));
  std::lock_guard lock(k.mutex);
  // Another thread may have stored this key in the meantime; removing its entry first keeps
  // `bytes` from counting both texts.
  k.Erase(key);
  k.entries[key] = {std::string(text), allowComments, value};
  k.order.push_back(key);
  k.bytes += text.size();
  k.Trim();
  return value;
}

// Values already handed out stay valid, since their holders share ownership.
void JsonText::ForgetKept() {
  Kept& k = kept();
  std::lock_guard lock(k.mutex);
  k.entries.clear();
  k.order.clear();
  k.bytes = 0;
}

}  // namespace Engine
