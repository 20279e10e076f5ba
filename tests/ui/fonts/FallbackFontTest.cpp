// Chinese texts of the game are drawn with the CJK fallback font, glyph by glyph.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/FontCache.h"
#include "engine/ui/FontLocator.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "support/EngineFixture.h"

namespace {

using namespace Engine;

// Both helpers work on the rasterized pixels, so a test judges what is really drawn and not just
// which font was chosen.
class FallbackFontTest : public TestSupport::EngineTest {
 protected:
  // The pixels come back row by row, w to a row, each packed with alpha in the top byte and red in
  // the lowest.
  static std::vector<std::uint32_t> Draw(const std::string& text, int& w, int& h) {
    TextLayout layout = TextLayout::Build(RichText::Parse(text, true, Color::white(), FontStyle::Normal), 40, -1, 1);
    return layout.Rasterize(1, 0, w, h);
  }
  // Counts the pixels more than half opaque, so the faint edges of a glyph add nothing.
  static int Ink(const std::vector<std::uint32_t>& pixels) {
    int n = 0;
    for (std::uint32_t p : pixels) n += (p >> 24) > 128;
    return n;
  }
};

TEST_F(FallbackFontTest, AFallbackFontIsInstalled) {
  EXPECT_FALSE(FontLocator::FindFallback().empty()) << "scripts/install-deps installs fonts-droid-fallback";
  EXPECT_NE(FontCache::Fallback(30), nullptr);
}

// A font without the glyphs draws the same box for every letter; real glyphs differ.
TEST_F(FallbackFontTest, EachChineseGlyphIsDrawnNotABox) {
  const std::vector<std::string> letters = {"已", "完", "成", "所", "有", "收", "集", "奖", "励"};
  std::vector<std::vector<std::uint32_t>> drawn;
  for (const std::string& letter : letters) {
    int w = 0, h = 0;
    drawn.push_back(Draw(letter, w, h));
    EXPECT_GT(Ink(drawn.back()), 40) << letter << " has ink";
  }
  // Comparing with the first letter is enough: if boxes were drawn, the others would equal it.
  // Vectors of different lengths differ too.
  for (size_t i = 1; i < drawn.size(); ++i) EXPECT_NE(drawn[i], drawn[0]) << letters[i] << " looks like " << letters[0];
}

TEST_F(FallbackFontTest, MixedTextKeepsDejaVuForLatinAndMeasuresEveryGlyph) {
  const std::string chinese = "已完成所有收集奖励";
  const int latin = TextLayout::Measure(FontStyle::Normal, 40, "Gold ");
  const int han = TextLayout::Measure(FontStyle::Normal, 40, chinese);
  // Half the font size per glyph is the floor: 9 * 20 = 180 pixels at size 40.
  EXPECT_GT(han, 9 * 20) << "nine wide glyphs";
  EXPECT_NEAR(TextLayout::Measure(FontStyle::Normal, 40, "Gold " + chinese), latin + han, 2);
  int w = 0, h = 0;
  auto pixels = Draw("Gold <color=#FF0000>" + chinese + "</color>", w, h);
  EXPECT_GE(w, latin + han - 2);
  // The Chinese part is drawn in its colour, right of the Latin part.
  int red = 0;
  // Starting 4 pixels past the measured Latin width keeps the edge of "Gold " out of the count.
  for (int y = 0; y < h; ++y)
    for (int x = latin + 4; x < w; ++x) {
      const std::uint32_t p = pixels[static_cast<size_t>(y * w + x)];
      // The white Latin text could not pass as red here, as its green is 255 and the limit is 60.
      red += (p >> 24) > 200 && (p & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60;
    }
  EXPECT_GT(red, 200);
}

}  // namespace
