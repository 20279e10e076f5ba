#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/FontStyle.h"
#include "engine/ui/TextRun.h"

namespace Engine {

// Text runs broken into lines at one pixel size: words wrap at a width (a word longer
// than a line breaks between letters), "\n" starts a new line. All sizes in pixels.
// Without a font file the sizes are estimated, so layout still works.
class TextLayout {
 public:
  struct Piece {
    std::string text;
    Color color;
    FontStyle style = FontStyle::Normal;
    int x = 0;
    int width = 0;
  };
  struct Line {
    std::vector<Piece> pieces;
    int width = 0;  // without trailing spaces
  };

  // `maxWidth` < 0: no wrapping.
  static TextLayout Build(const std::vector<TextRun>& runs, int pixelSize, int maxWidth, float lineSpacing);
  // The width of a string in pixels.
  static int Measure(FontStyle style, int pixelSize, const std::string& text);

  const std::vector<Line>& lines() const { return lines_; }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  int width() const { return width_; }
  // The height of the first `lineCount` lines (all when negative).
  int height(int lineCount = -1) const;
  int lineStep() const { return lineStep_; }
  int fontHeight() const { return fontHeight_; }
  int pixelSize() const { return pixelSize_; }
  bool measuredWithFont() const { return exact_; }
  // The plain text of one line.
  std::string LineText(int index) const;

  // Straight RGBA pixels of the first `lineCount` lines, each line placed by
  // `horizontalAlignment` (0 left, 0.5 centre, 1 right); top row first.
  std::vector<std::uint32_t> Rasterize(int lineCount, float horizontalAlignment, int& width, int& height) const;

 private:
  std::vector<Line> lines_;
  int width_ = 0;
  int lineStep_ = 0;
  int fontHeight_ = 0;
  int pixelSize_ = 0;
  bool exact_ = false;
};

}  // namespace Engine
