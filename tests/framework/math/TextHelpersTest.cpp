/*
 * Exercises helpers for reversing text, searching arrays and reading whole files, with the stress
 * on input that fails: broken UTF-8, absent elements and unreadable paths.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ArrayHelper.h"
#include "framework/LoadFiles.h"
#include "framework/StringHelper.h"
#include "support/EngineFixture.h"

namespace {

using namespace GameCore;

TEST(StringHelperTest, ReversesText) {
  struct Case {
    std::string input, reversed;
  };
  // The literals are split because a and b are hex digits and would otherwise be swallowed by the
  // \x escape before them.
  const Case cases[] = {
      {"", ""},
      {"abc", "cba"},
      {"汽车123", "321车汽"},
      {"a\xF0\x9F\x98\x80"
       "b",
       "b\xF0\x9F\x98\x80"
       "a"},                         // a character beyond 16 bits stays whole
      {"x\xFFy", "y\xEF\xBF\xBDx"},  // a stray byte becomes U+FFFD
      {"\xE6\xB1", "\xEF\xBF\xBD"},  // so does a cut-off character
  };
  for (const auto& c : cases) EXPECT_EQ(StringHelper::Reverse(c.input), c.reversed) << c.input;
  // In UTF-16 the units themselves turn round, surrogates too.
  EXPECT_EQ(StringHelper::Reverse(std::u16string(u"ab\U0001F600")), (std::u16string{0xDE00, 0xD83D, u'b', u'a'}));
}

TEST(ArrayHelperTest, FindsElementsAndIndices) {
  const std::vector<std::string> names = {"Hit", "Flee", "Laugh", "Flee"};
  // Starts out stale to show that a failed search overwrites the result with an empty string.
  std::string found = "stale";
  EXPECT_TRUE(ArrayHelper::TryFind(names, std::string("Flee"), found));
  EXPECT_EQ(found, "Flee");
  EXPECT_FALSE(ArrayHelper::TryFind(names, std::string("Open"), found));
  EXPECT_EQ(found, "");

  // The type of the last argument picks the overload: a string receives the element, an int its
  // index.
  int index = -1;
  EXPECT_TRUE(ArrayHelper::TryFind(names, std::string("Flee"), index));
  EXPECT_EQ(index, 1);  // the first one
  EXPECT_FALSE(ArrayHelper::TryFind(names, std::string("Open"), index));
  // A miss also writes 0, which is a valid index, so callers must go by the returned bool.
  EXPECT_EQ(index, 0);
  // Int arrays get the index.
  EXPECT_TRUE(ArrayHelper::TryFind(std::vector<int>{7, 8, 9}, 9, index));
  EXPECT_EQ(index, 2);
}

using LoadFilesTest = TestSupport::EngineTest;

TEST_F(LoadFilesTest, ReadsWholeFilesAndNamesTheOnesItCannot) {
  const std::string text = "{\"名字\": \"车\",\n \"n\": [1, 2]}\n";
  WriteFile("table.json", text);
  EXPECT_EQ(LoadFiles::LoadJson((scratch() / "table.json").string()), text);
  // An empty file is a successful read, not an error.
  WriteFile("empty.json", "");
  EXPECT_EQ(LoadFiles::LoadJson((scratch() / "empty.json").string()), "");
  // A missing file and a directory must both throw, with the path in the message.
  for (const std::string& bad : {(scratch() / "missing.json").string(), scratch().string()}) {
    try {
      LoadFiles::LoadJson(bad);
      ADD_FAILURE() << "read " << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
  }
}

}  // namespace
