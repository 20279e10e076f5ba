#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace TestSupport {

// A case name GoogleTest accepts, from a description: "roof touching, both wheels down"
// is "RoofTouchingBothWheelsDown". Letters and digits are kept, words start upper case,
// a leading minus reads "Minus" and a decimal point "Point". Anything else ends a word.
inline std::string CaseName(std::string_view text) {
  std::string name;
  bool wordStart = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool digitNext = i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
    if (std::isalnum(c) && c < 0x80) {
      name += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
      wordStart = false;
    } else if (c == '-' && digitNext && (name.empty() || wordStart)) {
      name += "Minus";
      wordStart = false;
    } else if (c == '.' && digitNext && !name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) {
      name += "Point";
      wordStart = false;
    } else {
      wordStart = true;
    }
  }
  return name.empty() ? "Unnamed" : name;
}

// The name generator of a suite whose cases describe themselves: each case is named by
// what `describe(param)` returns, passed through CaseName.
//   INSTANTIATE_TEST_SUITE_P(Cases, FooTest, ::testing::ValuesIn(kCases),
//                            TestSupport::NamedBy([](const FooCase& c) { return c.name; }));
template <class Describe>
auto NamedBy(Describe describe) {
  return [describe](const auto& info) { return CaseName(std::string(describe(info.param))); };
}

// The usual case: a table row with a `name` field.
struct ByName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return CaseName(info.param.name);
  }
};

}  // namespace TestSupport
