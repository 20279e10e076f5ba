#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/FontStyle.h"
#include "engine/ui/TextRun.h"

namespace Engine {

// The rich-text markup of UI texts: <color=#RRGGBB>..</color> (also #RRGGBBAA, a colour
// name such as red, and quoted values), <b>..</b> and <i>..</i>; tags nest. <size=..>
// tags are dropped. Anything else that looks like a tag stays as text.
class RichText {
 public:
  // The runs of `text`; without `rich`, one run of the text as written.
  static std::vector<TextRun> Parse(std::string_view text, bool rich, Color baseColor, FontStyle baseStyle);
  // The text without its markup.
  static std::string Strip(std::string_view text);
  static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace Engine
