#pragma once
#include <string>

namespace GameCore {

class StringHelper {
 public:
  // The UTF-16 units in reverse order.
  static std::u16string Reverse(const std::u16string& input);
  // UTF-8 text reversed character by character. That is the same as reversing UTF-16
  // units except for characters outside the BMP, which stay whole instead of turning
  // into unpaired surrogates; malformed bytes become U+FFFD.
  static std::string Reverse(const std::string& input);
};

}  // namespace GameCore
