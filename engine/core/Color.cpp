/*
 * Parses "#RRGGBB" or "#RRGGBBAA" text, in either letter case, into 0..1 colour channels.
 */
#include "engine/core/Color.h"

#include <cstring>

namespace Engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool Color::FromHex(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  size_t len = std::strlen(text + 1);
  if (len != 6 && len != 8) return false;
  // Alpha keeps this 1 when the text has only six digits.
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < len / 2; ++i) {
    int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    // "80" gives 8 * 16 + 0 = 128, so about 0.502.
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  // Assigned only after every digit has parsed, so a false return leaves out untouched.
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace Engine
