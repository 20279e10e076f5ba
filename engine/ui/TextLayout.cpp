/*
 * Breaks styled runs of UTF-8 text into lines of positioned pieces and draws them into a pixel
 * buffer. Build cuts the runs into words, spaces and newlines, fills each line as far as the width
 * allows and has Measure size the pieces. Rasterize later draws those pieces at the stored
 * positions, so both must see text the same way: each splits non-ASCII text by font through
 * Segments. Without a font, sizes are estimated and nothing is drawn.
 */
#include "engine/ui/TextLayout.h"

#include <unordered_map>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/FontCache.h"

namespace Engine {

namespace {

// The lead byte gives the length: 0xC3 starts a 2-byte character. A stray or invalid byte counts
// as one, so loops built on this move forward, and the result stays within the string.
size_t NextCodepoint(const std::string& s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return std::min(s.size(), i + n);
}

size_t CodepointCount(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i = NextCodepoint(s, i)) ++n;
  return n;
}

struct Token {
  enum class Kind { Word, Space, Newline } kind;
  std::string text;
  size_t run;
};

// Newlines are tokens of their own, and each tab or carriage return becomes one space: "a", tab,
// space, "b" gives a word, a space token of two and a word. Tokens don't cross runs, and each
// remembers its run for colour and style.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
  std::vector<Token> tokens;
  for (size_t r = 0; r < runs.size(); ++r) {
    const std::string& s = runs[r].text;
    size_t i = 0;
    while (i < s.size()) {
      const char c = s[i];
      if (c == '\n') {
        tokens.push_back({Token::Kind::Newline, "", r});
        ++i;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        size_t j = i;
        while (j < s.size() && (s[j] == ' ' || s[j] == '\t' || s[j] == '\r')) ++j;
        std::string spaces(j - i, ' ');
        tokens.push_back({Token::Kind::Space, spaces, r});
        i = j;
      } else {
        size_t j = i;
        while (j < s.size() && s[j] != '\n' && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
        // A word may continue into the next run (a coloured part of a word).
        tokens.push_back({Token::Kind::Word, s.substr(i, j - i), r});
        i = j;
      }
    }
  }
  return tokens;
}

// Keeps the payload bits of the lead byte and appends six from each byte after it: 0xC3 0xA9 gives
// 3 << 6 | 0x29 = 0xE9.
std::uint32_t DecodeCodepoint(const std::string& s, size_t i, size_t next) {
  const auto byte = [&](size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[k])); };
  const std::uint32_t first = byte(i);
  const size_t n = next - i;
  if (n == 1) return first;
  std::uint32_t cp = first & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (size_t k = i + 1; k < next; ++k) cp = (cp << 6) | (byte(k) & 0x3F);
  return cp;
}

struct Segment {
  TTF_Font* font;
  std::string text;
};

// The text cut where the font changes: glyphs DejaVu Sans lacks come from the CJK
// fallback, one glyph at a time, so mixed text never shows boxes.
std::vector<Segment> Segments(TTF_Font* primary, int px, const std::string& text) {
  std::vector<Segment> out;
  for (size_t i = 0; i < text.size();) {
    const size_t next = NextCodepoint(text, i);
    TTF_Font* font = FontCache::ForCodepoint(primary, DecodeCodepoint(text, i, next), px);
    // Neighbours with the same font share a segment, so they are measured and drawn as one string.
    if (out.empty() || out.back().font != font) out.push_back({font, {}});
    out.back().text.append(text, i, next - i);
    i = next;
  }
  return out;
}

bool IsAscii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

int SegmentWidth(const Segment& segment) {
  int w = 0, h = 0;
  return TTF_SizeUTF8(segment.font, segment.text.c_str(), &w, &h) == 0 ? w : 0;
}

}  // namespace

int TextLayout::Measure(FontStyle style, int px, const std::string& text) {
  if (text.empty()) return 0;
  if (TTF_Font* font = FontCache::Get(style, px)) {
    // Counters and timers lay the same few pieces out again and again: a piece's width
    // at a size and style is kept until the fonts change.
    static std::unordered_map<std::string, int> widths;
    static std::uint64_t fonts = FontCache::generation();
    if (fonts != FontCache::generation()) {
      widths.clear();
      fonts = FontCache::generation();
    }
    // Text, a zero byte, the style and the raw bytes of the size, so the same text at another size
    // or style has its own entry.
    std::string key = text;
    key += '\0';
    key += static_cast<char>(style);
    key.append(reinterpret_cast<const char*>(&px), sizeof px);
    if (auto it = widths.find(key); it != widths.end()) return it->second;
    int w = 0, h = 0;
    // ASCII text skips the per-character font lookup and is measured in the primary font as a
    // whole.
    if (IsAscii(text)) {
      w = TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
    } else {
      for (const Segment& segment : Segments(font, px, text)) w += SegmentWidth(segment);
    }
    // Bounds the memory: a full cache is emptied at once and fills again from use.
    if (widths.size() >= 8192) widths.clear();
    widths.emplace(std::move(key), w);
    return w;
  }
  // With no font a character counts as 0.55 of the size: 10 characters at 20 pixels give 110.
  return static_cast<int>(std::lround(static_cast<double>(CodepointCount(text)) * px * 0.55));
}

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, int px, int maxWidth, float lineSpacing) {
  TextLayout out;
  px = std::max(1, px);
  out.pixelSize_ = px;
  TTF_Font* base = FontCache::Get(FontStyle::Normal, px);
  out.exact_ = base != nullptr;
  out.fontHeight_ = base ? TTF_FontHeight(base) : static_cast<int>(std::lround(px * 1.17));
  const int lineSkip = base ? TTF_FontLineSkip(base) : out.fontHeight_;
  // At least one pixel, so a zero or negative spacing can't stack lines on one spot or turn them
  // upwards.
  out.lineStep_ = std::max(1, static_cast<int>(std::lround(lineSkip * lineSpacing)));

  out.lines_.emplace_back();
  // cursor is where the next piece starts; contentEnd is the end of the last word placed, which
  // becomes the line's width.
  int cursor = 0, contentEnd = 0;
  std::vector<const Token*> pending;

  // Pieces are measured whole, as they are drawn: word-by-word sums differ from the
  // drawn width by kerning and rounding, which would clip the texture.
  auto canMerge = [&](const TextRun& run) {
    const Line& line = out.lines_.back();
    // A piece grows only while colour and style match and it ends at the cursor; otherwise a new
    // piece starts.
    return !line.pieces.empty() && line.pieces.back().color == run.color && line.pieces.back().style == run.style &&
           line.pieces.back().x + line.pieces.back().width == cursor;
  };
  auto add = [&](const std::string& text, const TextRun& run) {
    Line& line = out.lines_.back();
    if (canMerge(run)) {
      line.pieces.back().text += text;
      line.pieces.back().width = Measure(run.style, px, line.pieces.back().text);
    } else {
      line.pieces.push_back({text, run.color, run.style, cursor, Measure(run.style, px, text)});
    }
    cursor = line.pieces.back().x + line.pieces.back().width;
  };
  // The line's width if `text` in `run` were added now.
  auto widthWith = [&](const std::string& text, const TextRun& run) {
    if (canMerge(run)) {
      const Piece& last = out.lines_.back().pieces.back();
      return last.x + Measure(run.style, px, last.text + text);
    }
    return cursor + Measure(run.style, px, text);
  };
  // Closes the current line and starts an empty one. Waiting spaces are dropped, so spaces at the
  // end of a line don't widen it or shift its alignment.
  auto newLine = [&] {
    out.lines_.back().width = contentEnd;
    out.lines_.emplace_back();
    cursor = contentEnd = 0;
    pending.clear();
  };

  const auto tokens = Tokenize(runs);
  for (const Token& t : tokens) {
    const TextRun& run = runs[t.run];
    if (t.kind == Token::Kind::Newline) {
      newLine();
      continue;
    }
    if (t.kind == Token::Kind::Space) {
      // Spaces wait until the next word shows whether it stays on this line.
      pending.push_back(&t);
      continue;
    }
    // Spaces before the word, when they share its look, are measured with it.
    bool sameLook = true;
    std::string spaces;
    for (const Token* p : pending) {
      spaces += p->text;
      sameLook = sameLook && runs[p->run].color == run.color && runs[p->run].style == run.style;
    }
    int spacesWidth = 0;
    if (!sameLook)
      for (const Token* p : pending) spacesWidth += Measure(runs[p->run].style, px, p->text);
    const bool lineEmpty = out.lines_.back().pieces.empty();
    // Spaces of another colour or style can't be measured in one string with the word, so their
    // widths are added up.
    const int wanted = sameLook ? widthWith(spaces + t.text, run) : cursor + spacesWidth + Measure(run.style, px, t.text);
    // With a limit of 100, a line at 50, a space of 5 and a word of 55 need 110, so the word moves
    // down. On an empty line a break would gain nothing, so the spaces before the word are kept.
    if (maxWidth >= 0 && !lineEmpty && wanted > maxWidth) {
      newLine();  // the spaces at the break are dropped
    } else {
      for (const Token* p : pending) add(p->text, runs[p->run]);
      pending.clear();
    }
    if (maxWidth >= 0 && widthWith(t.text, run) > maxWidth) {
      // Longer than a line: break between letters.
      std::string chunk;
      for (size_t i = 0; i < t.text.size();) {
        const size_t next = NextCodepoint(t.text, i);
        const std::string letter = t.text.substr(i, next - i);
        // An empty line takes its first letter even if that is wider than the limit; otherwise a
        // narrow rect would produce empty lines.
        const bool lineHasText = !out.lines_.back().pieces.empty() || !chunk.empty();
        if (lineHasText && widthWith(chunk + letter, run) > maxWidth) {
          if (!chunk.empty()) add(chunk, run);
          contentEnd = cursor;
          newLine();
          chunk = letter;
        } else {
          chunk += letter;
        }
        i = next;
      }
      if (!chunk.empty()) add(chunk, run);
    } else {
      add(t.text, run);
    }
    contentEnd = cursor;
  }
  // The last line isn't closed by newLine, so its width is set here.
  out.lines_.back().width = contentEnd;
  for (const Line& line : out.lines_) out.width_ = std::max(out.width_, line.width);
  return out;
}

// A negative count means all lines. The last line adds the font's height instead of a step: 3
// lines with a step of 20 and a font height of 24 give 64.
int TextLayout::height(int lineCount) const {
  const int n = lineCount < 0 ? static_cast<int>(lines_.size()) : std::min(lineCount, static_cast<int>(lines_.size()));
  if (n <= 0) return 0;
  return (n - 1) * lineStep_ + fontHeight_;
}

std::string TextLayout::LineText(int index) const {
  std::string s;
  if (index < 0 || index >= lineCount()) return s;
  for (const Piece& p : lines_[static_cast<size_t>(index)].pieces) s += p.text;
  return s;
}

std::vector<std::uint32_t> TextLayout::Rasterize(int lineCount, float align, int& w, int& h) const {
  const int n = std::clamp(lineCount, 0, static_cast<int>(lines_.size()));
  w = std::clamp(width_, 1, 4096);
  h = std::clamp(height(n), 1, 4096);
  // Floats hold the blend until the end, so overlapping glyphs aren't rounded at each step.
  std::vector<float> rgba(static_cast<size_t>(w) * h * 4, 0.0f);
  for (int li = 0; li < n; ++li) {
    const Line& line = lines_[static_cast<size_t>(li)];
    // Each line is aligned within the widest one: a line of 120 in 200, centred, starts at 40.
    const int offset = static_cast<int>(std::lround((w - line.width) * align));
    const int top = li * lineStep_;
    for (const Piece& piece : line.pieces) {
      TTF_Font* primary = FontCache::Get(piece.style, pixelSize_);
      // A piece of spaces has nothing to draw; its room is already in the x of the pieces after
      // it.
      if (!primary || piece.text.find_first_not_of(' ') == std::string::npos) continue;
      int segmentX = 0;
      for (const Segment& segment : Segments(primary, pixelSize_, piece.text)) {
        TTF_Font* font = segment.font;
        const int segmentLeft = segmentX;
        // Advanced before rendering, so a segment that fails to render still keeps its room and
        // the next ones stay in place.
        segmentX += SegmentWidth(segment);
        // Baselines line up whatever the font.
        const int baseline = TTF_FontAscent(primary) - TTF_FontAscent(font);
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, segment.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) continue;
        // Puts alpha in the top byte of each 32-bit pixel, where the coverage is read below.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(rendered);
        if (!s) continue;
        SDL_LockSurface(s);
        for (int sy = 0; sy < s->h; ++sy) {
          const int dy = top + baseline + sy;
          // Rows and columns outside the buffer are skipped, as glyphs may reach past the measured
          // size or the 4096 limit.
          if (dy < 0 || dy >= h) continue;
          const auto* row =
              reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + sy * s->pitch);
          for (int sx = 0; sx < s->w; ++sx) {
            const int dx = offset + piece.x + segmentLeft + sx;
            if (dx < 0 || dx >= w) continue;
            // The glyph is rendered white, so just its alpha matters; the colour comes from the
            // piece.
            const float coverage = static_cast<float>(row[sx] >> 24) / 255.0f;
            const float sa = coverage * piece.color.a;
            if (sa <= 0) continue;
            float* d = &rgba[(static_cast<size_t>(dy) * w + dx) * 4];
            // Source-over blending with unmultiplied colours: 0.5 over 0.5 gives an alpha of 0.75.
            // Since sa is above 0 here, oa is too, and the divisions hold.
            const float da = d[3], oa = sa + da * (1 - sa);
            d[0] = (piece.color.r * sa + d[0] * da * (1 - sa)) / oa;
            d[1] = (piece.color.g * sa + d[1] * da * (1 - sa)) / oa;
            d[2] = (piece.color.b * sa + d[2] * da * (1 - sa)) / oa;
            d[3] = oa;
          }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
      }
    }
  }
  std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h);
  // Clamped before scaling, so a channel can't spill into its neighbour when the four are packed
  // with red in the lowest byte.
  auto to8 = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = to8(rgba[i * 4]) | to8(rgba[i * 4 + 1]) << 8 | to8(rgba[i * 4 + 2]) << 16 | to8(rgba[i * 4 + 3]) << 24;
  return pixels;
}

}  // namespace Engine
