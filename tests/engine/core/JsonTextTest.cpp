/*
 * Holds JsonText::Parse against nlohmann's own parser on a table of good and broken texts. For
 * each text both parsers run, and either the values must match in kind and content or the error
 * messages must be identical. The one planned difference is the nesting limit of 512 levels, where
 * the expected message is written out by hand. SameValue does the comparing and names the path to
 * the first mismatch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/JsonText.h"

using Engine::JsonText;
using json = nlohmann::json;

namespace {

// Equal values of equal kinds: nlohmann's == calls 1 and 1.0 equal, a reader must not.
::testing::AssertionResult SameValue(const json& a, const json& b, const std::string& where = "$") {
  // Kinds include signed against unsigned integers, so a 7 stored as the wrong one of these fails
  // too.
  if (a.type() != b.type())
    return ::testing::AssertionFailure() << where << ": " << a.type_name() << " against " << b.type_name() << " ("
                                         << a.dump() << " / " << b.dump() << ")";
  if (a.is_object()) {
    // With equal counts, finding each key of a in b is enough; b cannot hide an extra one.
    if (a.size() != b.size()) return ::testing::AssertionFailure() << where << ": member counts differ";
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!b.contains(it.key())) return ::testing::AssertionFailure() << where << ": no \"" << it.key() << "\"";
      if (auto r = SameValue(*it, b.at(it.key()), where + "." + it.key()); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_array()) {
    // Checked before the loop, which indexes b by the length of a.
    if (a.size() != b.size()) return ::testing::AssertionFailure() << where << ": lengths differ";
    for (size_t i = 0; i < a.size(); ++i)
      if (auto r = SameValue(a[i], b[i], where + "[" + std::to_string(i) + "]"); !r) return r;
    return ::testing::AssertionSuccess();
  }
  if (a.is_number_float()) {
    // Bit for bit: the same rounding of the same digits.
    if (a.get<double>() == b.get<double>() && std::signbit(a.get<double>()) == std::signbit(b.get<double>()))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << where << ": " << a.dump(-1) << " against " << b.dump(-1);
  }
  // Only null, booleans, strings and integers get this far, already known to be of one kind, so
  // plain equality is exact.
  if (a != b) return ::testing::AssertionFailure() << where << ": " << a.dump() << " against " << b.dump();
  return ::testing::AssertionSuccess();
}

struct Case {
  const char* name;
  std::string text;
  // Passed to both parsers alike, so they agree on whether comments are skipped or refused.
  bool comments = false;
  // Refused by the depth limit, which nlohmann's parser does not have.
  bool tooDeep = false;
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

class JsonTextReading : public ::testing::TestWithParam<Case> {};

// Whatever the text, Parse gives what nlohmann's own parser gives: the same value of the
// same kinds, or a refusal with the same reason.
TEST_P(JsonTextReading, GivesWhatNlohmannGives) {
  const Case& c = GetParam();
  // Stays empty when the text is to be refused.
  std::optional<json> expected;
  // Holds for the cases that are too deep; for other refusals nlohmann's message replaces it.
  std::string expectedError = "nested deeper than 512 levels";
  // Skipped for deep texts, since nlohmann would accept the brackets and there would be no refusal
  // to compare with.
  if (!c.tooDeep) try {
    expected = json::parse(c.text, nullptr, true, c.comments);
  } catch (const json::exception& e) {
    expectedError = e.what();
  }
  std::string error;
  std::optional<json> got = JsonText::Parse(c.text, &error, c.comments);
  // Must stop the test here, because *got is read below whenever a value was expected.
  ASSERT_EQ(got.has_value(), expected.has_value()) << error;
  if (expected) {
    EXPECT_TRUE(SameValue(*got, *expected));
  } else {
    EXPECT_EQ(error, expectedError);
  }
}

// Several cases sit right at a limit: 512 nested arrays pass and 513 do not, and
// 18446744073709551615 is the largest unsigned 64-bit integer, so one more becomes a float.
// Brackets inside a comment count towards the depth as well: 600 of them are refused although the
// value is a bare 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonTextReading,
    ::testing::Values(
        Case{"NestedScene", R"( {"objects": [{"name": "Root", "active": false, "transform": {"position": [1.5, -2, 0]},
              "components": [{"type": "Tests.Probe", "steps": [], "target": null, "o": {}}]}]} )"},
        Case{"LaterOfTwoEqualKeysWins", R"({"a": 1, "b": [true], "a": "two"})"},
        Case{"Escapes", R"(["q\"b\\s\/\b\f\n\r\t", "\u00e9\u4e2d\uD83D\uDE00", "\u0041"])"},
        Case{"Utf8Text", "[\"配置表 \xc3\xa9 \xf0\x9f\x98\x80\"]"},
        Case{"Integers", "[0, -0, 7, -7, 123456789012345678, -123456789012345678]"},
        Case{"IntegersPastEighteenDigits",
             "[1234567890123456789, 18446744073709551615, 18446744073709551616, -9223372036854775808, "
             "-9223372036854775809]"},
        Case{"Floats", "[0.5, -0.0, 1e3, 1E-3, 2.5e+2, 0.1, 3.4028234663852886e38, 1e-320, 12345.678901234567]"},
        Case{"Scalars", " true "},
        Case{"CommentsWhereAllowed", "// head\n{\"a\": /* in */ 1, \"b\": 2 // tail\n}", true},
        Case{"CommentsWhereNot", "{\"a\": /* in */ 1}"},
        Case{"UnclosedComment", "{\"a\": 1 /* open", true},
        Case{"ByteOrderMark", "\xEF\xBB\xBF{\"a\": 1}"},
        Case{"Empty", ""},
        Case{"TrailingComma", R"({"a": [1, 2,]})"},
        Case{"TrailingText", R"({"a": 1} x)"},
        Case{"CutShort", R"({"objects": [ {"name": )"},
        Case{"LeadingZero", "[01]"},
        Case{"BareDot", "[1.]"},
        Case{"HugeNumber", "[1e400]"},
        Case{"ControlCharacterInString", "[\"a\tb\"]"},
        Case{"BrokenUtf8", "[\"\xc3\x28\"]"},
        Case{"OverlongUtf8", "[\"\xe0\x80\xaf\"]"},
        Case{"LoneLowSurrogate", R"(["\uDC00"])"},
        Case{"HighSurrogateAlone", R"(["\uD800x"])"},
        Case{"BadEscape", R"(["\x"])"},
        Case{"SingleQuotes", "['a']"},
        Case{"DeepButAllowed", std::string(512, '[') + std::string(512, ']')},
        Case{"TooDeep", std::string(513, '[') + std::string(513, ']'), false, true},
        Case{"TooDeepInComments", "/*" + std::string(600, '[') + "*/ 1", true, true}),
    CaseName);

}  // namespace
