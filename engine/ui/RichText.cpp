/*
 * Splits marked-up text into runs of one colour and style. Parse scans character by character and
 * lets ReadTag try each '<'; recognised tags change the current colour or style, and anything else
 * is copied as text. Strip reuses Parse, so both agree on what counts as markup.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {

// tolower is undefined for negative values, which a plain char above 127 may be, hence the
// unsigned char parameter.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

struct NamedColor {
  const char* name;
  Color color;
};

constexpr NamedColor kNamed[] = {
    {"aqua", {0, 1, 1}},           {"black", {0, 0, 0}},          {"blue", {0, 0, 1}},
    {"brown", {0.647f, 0.165f, 0.165f}}, {"cyan", {0, 1, 1}},     {"darkblue", {0, 0, 0.627f}},
    {"fuchsia", {1, 0, 1}},        {"green", {0, 0.502f, 0}},     {"grey", {0.502f, 0.502f, 0.502f}},
    {"gray", {0.502f, 0.502f, 0.502f}}, {"lightblue", {0.678f, 0.847f, 0.902f}}, {"lime", {0, 1, 0}},
    {"magenta", {1, 0, 1}},        {"maroon", {0.502f, 0, 0}},    {"navy", {0, 0, 0.502f}},
    {"olive", {0.502f, 0.502f, 0}}, {"orange", {1, 0.647f, 0}},   {"purple", {0.502f, 0, 0.502f}},
    {"red", {1, 0, 0}},            {"silver", {0.753f, 0.753f, 0.753f}}, {"teal", {0, 0.502f, 0.502f}},
    {"white", {1, 1, 1}},          {"yellow", {1, 1, 0}},
};

// A tag at text[pos] ('<'): its name, its value (after '='), closing or not, and its end.
struct Tag {
  std::string name;
  std::string value;
  bool closing = false;
  size_t end = 0;  // one past '>'
};

// Accepts whatever lies between '<' and the next '>', known tag or not; Parse decides on the name.
// False means the '<' is ordinary text.
bool ReadTag(std::string_view text, size_t pos, Tag& tag) {
  size_t close = text.find('>', pos + 1);
  if (close == std::string_view::npos) return false;
  std::string_view body = text.substr(pos + 1, close - pos - 1);
  // A second '<' before the '>' means this one opens no tag: in "a < b <i>" the first is text and
  // <i> is still found.
  if (body.empty() || body.find('<') != std::string_view::npos) return false;
  tag.closing = body[0] == '/';
  if (tag.closing) body.remove_prefix(1);
  size_t eq = body.find('=');
  // Without '=', eq is npos and substr takes the whole body.
  tag.name = Lower(body.substr(0, eq));
  tag.value.clear();
  if (eq != std::string_view::npos) {
    std::string_view v = body.substr(eq + 1);
    // Strips one pair of matching quotes; the length check stops a lone quote from matching
    // itself.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    tag.value = std::string(v);
  }
  tag.end = close + 1;
  return true;
}

}  // namespace

// Names match in any letter case. An unknown name returns false and leaves `out` alone.
bool RichText::ParseColor(std::string_view value, Color& out) {
  if (!value.empty() && value[0] == '#') return Color::FromHex(std::string(value).c_str(), out);
  const std::string name = Lower(value);
  for (const auto& n : kNamed)
    if (name == n.name) {
      out = n.color;
      return true;
    }
  return false;
}

std::vector<TextRun> RichText::Parse(std::string_view text, bool rich, Color baseColor, FontStyle baseStyle) {
  std::vector<TextRun> runs;
  if (!rich) {
    runs.push_back({std::string(text), baseColor, baseStyle});
    return runs;
  }
  // The base colour sits at the bottom and is never popped, so colors.back() is valid even after
  // surplus closing tags.
  std::vector<Color> colors{baseColor};
  // Depth counters rather than flags, so in <b><b>x</b>y</b> the y is still bold. A bold or italic
  // base counts as one open level.
  int bold = IsBold(baseStyle) ? 1 : 0, italic = IsItalic(baseStyle) ? 1 : 0;
  std::string current;
  // Must run before a colour or style change, because it stamps the pending text with the state in
  // force. "a<b>c</b>" becomes "a" in the base style and "c" in bold.
  auto flush = [&] {
    if (current.empty()) return;
    const FontStyle style = MakeFontStyle(bold > 0, italic > 0);
    // Tags that leave the look unchanged, such as an empty <b></b>, do not split the text.
    if (!runs.empty() && runs.back().color == colors.back() && runs.back().style == style) {
      runs.back().text += current;
    } else {
      runs.push_back({current, colors.back(), style});
    }
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    Tag tag;
    if (text[i] == '<' && ReadTag(text, i, tag)) {
      bool known = true;
      if (tag.name == "color") {
        Color c;
        if (tag.closing) {
          flush();
          if (colors.size() > 1) colors.pop_back();
        } else if (ParseColor(tag.value, c)) {
          flush();
          colors.push_back(c);
        } else {
          known = false;
        }
      } else if (tag.name == "b" && tag.value.empty()) {
        flush();
        bold = std::max(0, bold + (tag.closing ? -1 : 1));
      } else if (tag.name == "i" && tag.value.empty()) {
        flush();
        italic = std::max(0, italic + (tag.closing ? -1 : 1));
      } else if (tag.name == "size") {
        // Sizes within a line are not supported; the tag is dropped.
      } else {
        known = false;
      }
      if (known) {
        i = tag.end;
        continue;
      }
    }
    // An unrecognised tag contributes only its '<' here; the scan resumes right after it.
    current += text[i];
    ++i;
  }
  flush();
  return runs;
}

std::string RichText::Strip(std::string_view text) {
  std::string out;
  for (const auto& run : Parse(text, true, Color::white(), FontStyle::Normal)) out += run.text;
  return out;
}

}  // namespace Engine
