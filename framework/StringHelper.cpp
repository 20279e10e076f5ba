/*
 * Reverses text without breaking characters: UTF-8 input is decoded into code points, which are
 * then encoded again from last to first.
 */
#include "framework/StringHelper.h"

#include <algorithm>
#include <vector>

#include "engine/core/Utf8.h"

namespace GameCore {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character at `i`, moving past it.
char32_t Decode(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = byte(i);
  // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
  // start a character.
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (extra < 0) {
    ++i;
    return kReplacement;
  }
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
      // Stops at the byte that broke the sequence, so it is decoded afresh: E2 82 41 yields U+FFFD
      // and then "A".
      i += k;
      return kReplacement;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, surrogates and values past the Unicode range: C0 80 decodes to 0,
  // below the two-byte minimum of 0x80.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

}  // namespace

std::u16string StringHelper::Reverse(const std::u16string& input) { return {input.rbegin(), input.rend()}; }

std::string StringHelper::Reverse(const std::string& input) {
  std::vector<char32_t> chars;
  for (size_t i = 0; i < input.size();) chars.push_back(Decode(input, i));
  std::string out;
  out.reserve(input.size());
  for (auto it = chars.rbegin(); it != chars.rend(); ++it) Engine::AppendUtf8(out, *it);
  return out;
}

}  // namespace GameCore
