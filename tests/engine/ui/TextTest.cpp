/*
 * Checks text on its way from font lookup through rich-text parsing and line layout to the pixels
 * and textures the renderer gets. Some tests drive RichText::Parse and TextLayout::Build directly,
 * where sizes are plain pixels; others put a Text on a canvas and read its layout back, so that
 * canvas scale and rect size count too. Several change a field and ask again without running a
 * frame, so the getters must answer for the current values. Sizes are mostly checked as bounds or
 * against another layout, since glyph widths depend on the installed font.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/FontLocator.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "UiFixture.h"

using namespace Engine;
using UiTestSupport::RecordingRenderer;
using UiTestSupport::UiTest;

namespace {

using TextTest = UiTest;

// The default of 40 is relied on: the wrapping test measures with a literal 40 to match it.
Text* MakeText(Transform* parent, const std::string& s, Vector2 size, int fontSize = 40) {
  auto* rt = RectTransform::Create("Text", parent);
  rt->SetSizeDelta(size);
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = s;
  t->fontSize = fontSize;
  return t;
}

// Bold needs a face of its own here, since the tests below also parse and draw bold runs.
TEST_F(TextTest, TheUiFontIsFoundAndOpens) {
  EXPECT_FALSE(FontLocator::Find(FontStyle::Normal).empty()) << "install fonts-dejavu-core (scripts/install-deps)";
  EXPECT_TRUE(FontCache::Available());
  EXPECT_TRUE(FontLocator::HasOwnFace(FontStyle::Bold));
}

TEST_F(TextTest, WordsWrapWithinTheWidth) {
  SetScreen(1920, 1080);  // scale 1: canvas units are pixels
  Canvas* canvas = MakeCanvas();
  Text* t = MakeText(canvas->transform(), "the quick brown fox jumps over the lazy dog", {300, 400});
  const TextLayout& layout = t->currentLayout();
  // With a single line the checks below would prove nothing about wrapping.
  ASSERT_GT(layout.lineCount(), 1);
  std::string joined;
  for (int i = 0; i < layout.lineCount(); ++i) {
    EXPECT_LE(layout.lines()[static_cast<size_t>(i)].width, 300) << layout.LineText(i);
    EXPECT_NE(layout.LineText(i).front(), ' ') << "a wrapped line starts with a word";
    // A wrap swallows the space it breaks at, so putting one space back between lines must restore
    // the source text exactly.
    joined += (i ? " " : "") + layout.LineText(i);
  }
  EXPECT_EQ(joined, t->text);
  // Each line but the last could not take the next line's first word.
  for (int i = 0; i + 1 < layout.lineCount(); ++i) {
    // When the next line is a single word, find gives npos and substr keeps the whole line.
    const std::string next = layout.LineText(i + 1).substr(0, layout.LineText(i + 1).find(' '));
    // Proves that lines are filled greedily: had the next word fitted in 300, the break came too
    // early. Style and size must match the Text's own, and the scale of 1 lets canvas units be
    // compared with measured pixels.
    EXPECT_GT(TextLayout::Measure(FontStyle::Normal, 40, layout.LineText(i) + " " + next), 300);
  }
  // Without wrapping it is one line, and that is the preferred width.
  t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  // The layout is asked for again after the field change with no frame in between, so
  // currentLayout() has to notice the change itself.
  EXPECT_EQ(t->currentLayout().lineCount(), 1);
  EXPECT_NEAR(t->preferredWidth(), t->currentLayout().width(), 0.5f);
  EXPECT_GT(t->preferredWidth(), 300);
}

TEST_F(TextTest, ALongWordBreaksBetweenLettersAndNewlinesBreakLines) {
  const auto runs = RichText::Parse("Supercalifragilistic\nok", false, Color::white(), FontStyle::Normal);
  TextLayout layout = TextLayout::Build(runs, 30, 120, 1);
  // At least two pieces of the long word, plus "ok".
  ASSERT_GE(layout.lineCount(), 3);
  std::string letters;
  for (int i = 0; i + 1 < layout.lineCount(); ++i) {
    EXPECT_LE(layout.lines()[static_cast<size_t>(i)].width, 120);
    // Joined without a separator, unlike wrapped words: a break inside a word drops no character
    // and adds no hyphen.
    letters += layout.LineText(i);
  }
  EXPECT_EQ(letters, "Supercalifragilistic");
  EXPECT_EQ(layout.LineText(layout.lineCount() - 1), "ok");
  // Line spacing stretches the step between lines.
  TextLayout spaced = TextLayout::Build(runs, 30, 120, 2);
  EXPECT_EQ(spaced.lineStep(), 2 * layout.lineStep());
}

TEST_F(TextTest, RichTextColourTagsSplitRuns) {
  const Color base{0.2f, 0.2f, 0.2f, 1};
  auto runs = RichText::Parse("Gold <color=#FF8000>+250</color> in <color=red>Chapter <b>3</b></color>!", true, base,
                              FontStyle::Normal);
  // Text before, between and after tags each gets its own run, and the nested bold tag splits the
  // red part in two: "Gold ", "+250", " in ", "Chapter ", "3", "!". Asserted because the lines
  // below index up to 5.
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[0].text, "Gold ");
  EXPECT_EQ(runs[0].color, base);
  EXPECT_EQ(runs[1].text, "+250");
  // Hex 80 is 128 of 255, about 0.502.
  EXPECT_NEAR(runs[1].color.g, 128 / 255.0f, 1e-4f);
  EXPECT_EQ(runs[2].text, " in ");
  EXPECT_EQ(runs[3].text, "Chapter ");
  EXPECT_EQ(runs[3].color, Color(1, 0, 0, 1));
  EXPECT_EQ(runs[4].text, "3");
  EXPECT_EQ(runs[4].style, FontStyle::Bold);
  // The inner tag changes only the style; the colour of the enclosing tag carries on.
  EXPECT_EQ(runs[4].color, Color(1, 0, 0, 1));
  EXPECT_EQ(runs[5].text, "!");
  EXPECT_EQ(runs[5].color, base);

  // Unknown or broken tags are text; without rich text, tags are text too.
  EXPECT_EQ(RichText::Strip("a <foo> b <color=nocolour>c</color> <"), "a <foo> b <color=nocolour>c <");
  EXPECT_EQ(RichText::Parse("<b>x</b>", false, base, FontStyle::Normal)[0].text, "<b>x</b>");

  // The layout keeps the colours as separate pieces of a line, side by side.
  TextLayout layout = TextLayout::Build(runs, 30, -1, 1);
  // A width of -1 sets no limit, so nothing wraps.
  ASSERT_EQ(layout.lineCount(), 1);
  const auto& pieces = layout.lines()[0].pieces;
  ASSERT_GE(pieces.size(), 4u);
  // Each piece starts exactly where the one before ends; a gap or overlap would show wherever the
  // colour changes.
  for (size_t i = 1; i < pieces.size(); ++i) EXPECT_EQ(pieces[i].x, pieces[i - 1].x + pieces[i - 1].width);
  EXPECT_EQ(pieces[1].text, "+250");
}

TEST_F(TextTest, TaggedPartsAreDrawnInTheirColour) {
  auto runs = RichText::Parse("<color=#FF0000>RRRR</color><color=#0000FF>BBBB</color>", true, Color::white(),
                              FontStyle::Bold);
  TextLayout layout = TextLayout::Build(runs, 40, -1, 1);
  int w = 0, h = 0;
  auto pixels = layout.Rasterize(1, 0, w, h);
  ASSERT_EQ(static_cast<int>(pixels.size()), w * h);
  // The second piece's x is the column where red ends and blue begins.
  const int split = layout.lines()[0].pieces[1].x;
  int red = 0, blue = 0, wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = pixels[static_cast<size_t>(y * w + x)];
      if ((p >> 24) < 200) continue;  // only solid glyph pixels
      // Pixels are packed with alpha in the top byte, then blue, green and red in the lowest, so
      // red is read without a shift.
      const int r = p & 0xFF, b = (p >> 16) & 0xFF;
      const bool isRed = r > 200 && b < 50, isBlue = b > 200 && r < 50;
      // The five columns from split - 2 to split + 2 are left out, so glyph edges that touch at
      // the seam count for neither side.
      if (x < split - 2) {
        red += isRed;
        // Any solid pixel that is not clearly red counts as wrong here, blended colours included.
        wrong += !isRed;
      } else if (x > split + 2) {
        blue += isBlue;
        wrong += !isBlue;
      }
    }
  // Without these two floors an empty bitmap would pass, as it has no wrong pixels either.
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 50);
  EXPECT_EQ(wrong, 0);
}

TEST_F(TextTest, TruncationHidesLinesThatDoNotFit) {
  SetScreen(1920, 1080);
  Canvas* canvas = MakeCanvas();
  Text* t = MakeText(canvas->transform(), "one\ntwo\nthree\nfour", {400, 100});
  const int lineHeight = t->currentLayout().lineStep();
  // Also keeps the test meaningful: with a step of 31 or more, at most 100 / 31 = 3 of the four
  // lines fit, so at least one must be hidden.
  ASSERT_GT(lineHeight, 30);
  // Integer division counts whole lines only: a step of 47, say, gives 2, and the 6 units left
  // over show nothing.
  EXPECT_EQ(t->shownLineCount(), 100 / lineHeight);
  t->verticalOverflow = Text::VerticalWrapMode::Overflow;
  EXPECT_EQ(t->shownLineCount(), 4);
  // A rect with no width (not laid out yet) does not stack letters.
  t->rectTransform()->SetSizeDelta({0, 100});
  // Four lines are the four in the source, so a zero width is taken as no limit.
  EXPECT_EQ(t->currentLayout().lineCount(), 4);
  // A rect too small for even one line still shows the first.
  t->verticalOverflow = Text::VerticalWrapMode::Truncate;
  t->rectTransform()->SetSizeDelta({400, 5});
  // The division used above would give 0 here.
  EXPECT_EQ(t->shownLineCount(), 1);
}

TEST_F(TextTest, TextIsRasterisedAtWindowPixelsAndCachedUntilItChanges) {
  RecordingRenderer recorder(1280, 720);
  UseRenderer(&recorder);
  Canvas* canvas = MakeCanvas();
  Text* t = MakeText(canvas->transform(), "Score", {600, 200}, 60);
  t->alignment = TextAnchor::MiddleCenter;
  Frames(1);
  // The recorder notes each texture created. The first has id 1, which is the id Bounds is asked
  // for below.
  ASSERT_EQ(recorder.sizes.size(), 1u);
  // 60 canvas units at a 2/3 scale: a 40-pixel font.
  EXPECT_EQ(recorder.sizes[0].y, static_cast<float>(TextLayout::Build({{"Score", Color::white()}}, 40, -1, 1).height()));
  // The quad is drawn at exactly the texture's size, on whole pixels, centred.
  Rect drawn = recorder.Bounds(1);
  EXPECT_NEAR(drawn.width, recorder.sizes[0].x, 1e-3f);
  EXPECT_NEAR(drawn.height, recorder.sizes[0].y, 1e-3f);
  EXPECT_EQ(drawn.x, std::round(drawn.x));
  // 640 is the middle of the 1280 window; snapping to whole pixels may shift the quad slightly,
  // hence the tolerance.
  EXPECT_NEAR(drawn.x + drawn.width / 2, 640, 1.0f);

  // Fading costs no new texture; new text, colour or window size does.
  t->SetAlpha(0.5f);
  Frames(2);
  EXPECT_EQ(recorder.sizes.size(), 1u);
  // The fade travels in the vertex colour, which is why the texture can be kept.
  EXPECT_NEAR(recorder.calls.back().vertices[0].color.a, 0.5f, 1e-4f);
  t->text = "Score 10";
  Frames(1);
  EXPECT_EQ(recorder.sizes.size(), 2u);
  // Unlike SetAlpha, the colour field is part of the rasterised pixels, so even its alpha costs a
  // new texture.
  t->color = {1, 0, 0, 0.5f};
  Frames(1);
  EXPECT_EQ(recorder.sizes.size(), 3u);
  // Textures 1 and 2 have been replaced; the third is still in use.
  EXPECT_EQ(recorder.destroyed, 2) << "replaced textures are given back";
  RecordingRenderer big(1920, 1080);
  UseRenderer(&big);
  Frames(1);
  ASSERT_EQ(big.sizes.size(), 1u);
  // The scale goes from 2/3 to 1 and the font from 40 to 60 pixels, 1.5 times as tall; 1.4 leaves
  // room for rounded font metrics.
  EXPECT_GT(big.sizes[0].y, recorder.sizes[0].y * 1.4f);
  // Both recorders are locals that are gone before TearDown runs, and the runtime was given plain
  // pointers to them, so it must let go here.
  UseRenderer(nullptr);
}

TEST_F(TextTest, HeadlessTextStillHasMetrics) {
  // The null renderer keeps no pixels, but sizes and layout are the same.
  Canvas* canvas = MakeCanvas();
  // The rect starts far wider than the words, so matching the preferred width later shows that the
  // fitter resized it.
  Text* t = MakeText(canvas->transform(), "Hello there", {1000, 100});
  auto* fitter = t->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  Frames(2);
  EXPECT_GT(t->preferredWidth(), 100);
  EXPECT_NEAR(t->rectTransform()->rect().width, t->preferredWidth(), 0.01f);
  const float before = t->rectTransform()->rect().width;
  t->text = "Hello there, and welcome";
  Frames(1);
  EXPECT_GT(t->rectTransform()->rect().width, before) << "the fitter follows a text change";
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
  SetScreen(1920, 1080);
  Canvas* canvas = MakeCanvas();
  Text* t = MakeText(canvas->transform(), "A fairly long sentence for a small box", {300, 120});
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 8;
  t->resizeTextMaxSize = 80;
  const int size = t->effectiveFontSize();
  // Strictly between the limits, so the size came from the fit and not from the minimum or
  // maximum.
  EXPECT_GT(size, 8);
  EXPECT_LT(size, 80);
  EXPECT_LE(t->currentLayout().height(), 120);
  t->fontSize = size + 1;
  // With best fit off the Text uses fontSize as given, which lets the next larger size be tried by
  // hand.
  t->resizeTextForBestFit = false;
  EXPECT_GT(t->currentLayout().height(), 120) << "one size up would not fit";
}

// A best-fit text lays out the size it picked while searching; what it then draws must
// be the layout a plain text of that size gets, faded or not, wrapped or not.
class BestFitLayoutTest : public UiTest, public testing::WithParamInterface<Text::HorizontalWrapMode> {};

// Both texts are reused for all the words, so a layout left over from the previous words or the
// previous size would show up as a difference.
TEST_P(BestFitLayoutTest, DrawsWhatAPlainTextOfThePickedSizeDraws) {
  SetScreen(1920, 1080);
  Canvas* canvas = MakeCanvas();
  auto make = [&](bool fit) {
    Text* t = MakeText(canvas->transform(), "Distance 123m", {260, 90});
    t->horizontalOverflow = GetParam();
    // Half transparent, to cover the faded case.
    t->color = Color{1, 0.8f, 0.2f, 0.5f};
    t->resizeTextForBestFit = fit;
    t->resizeTextMinSize = 8;
    t->resizeTextMaxSize = 120;
    return t;
  };
  Text* fitted = make(true);
  Text* plain = make(false);
  for (const char* words : {"Distance 123m", "Distance 1240m", "Left: 7m"}) {
    fitted->text = words;
    plain->text = words;
    // Read after the new words are set, since each string may pick another size.
    plain->fontSize = fitted->effectiveFontSize();
    const TextLayout& got = fitted->currentLayout();
    const TextLayout& want = plain->currentLayout();
    ASSERT_EQ(got.width(), want.width()) << words;
    ASSERT_EQ(got.height(), want.height()) << words;
    int gw = 0, gh = 0, ww = 0, wh = 0;
    // Compares every pixel, so a difference in glyph placement or colour fails even when width and
    // height agree.
    EXPECT_EQ(got.Rasterize(got.lineCount(), 0, gw, gh), want.Rasterize(want.lineCount(), 0, ww, wh)) << words;
  }
}

INSTANTIATE_TEST_SUITE_P(Wraps, BestFitLayoutTest,
                         testing::Values(Text::HorizontalWrapMode::Wrap, Text::HorizontalWrapMode::Overflow),
                         [](const testing::TestParamInfo<Text::HorizontalWrapMode>& info) {
                           // Test names may hold only letters, digits and underscores, so each
                           // mode is given a plain word.
                           return info.param == Text::HorizontalWrapMode::Wrap ? std::string("Wrapped")
                                                                               : std::string("OneLine");
                         });

}  // namespace
