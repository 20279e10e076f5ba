/*
 * Lays out a string at its size in window pixels, rasterises it into a texture and draws that as
 * one quad. The font size, after best fit, and the wrap width select a layout from LayoutFor's
 * caches. PopulateMesh adds the shown line count, the horizontal alignment and the renderer to
 * decide whether the texture can stay. Preferred sizes use the same caches but the plain font
 * size, and are divided by the canvas scale to return to canvas units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace Engine {

REGISTER_COMPONENT(Text, "Engine.Text");

Text::Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

float Text::canvasScale() const {
  Canvas* c = canvas();
  return c ? c->scaleFactor() : 1.0f;
}

// Returns -1 for no wrapping, the value TextLayout takes as unlimited.
int Text::WrapWidthPixels(float scale) const {
  if (horizontalOverflow != HorizontalWrapMode::Wrap) return -1;
  RectTransform* rt = rectTransform();
  // The 0.01 absorbs float error in the product: 119.999 counts as 120 instead of losing a pixel.
  const int width = rt ? static_cast<int>(std::floor(rt->size().x * scale + 0.01f)) : 0;
  // A rect with no width yet (before layout) would stack every letter on its own line.
  return width > 0 ? width : -1;
}

Text::LayoutKey Text::MakeKey(int pixelSize, int maxWidth) const {
  // Colours are part of the runs; only their red, green and blue change the pixels.
  return {text, pixelSize, maxWidth, static_cast<int>(fontStyle), lineSpacing, supportRichText,
          {color->r, color->g, color->b, 1}};
}

bool Text::Matches(const LayoutKey& key, int pixelSize, int maxWidth) const {
  // Field by field, the string last: a text at rest is told without copying it.
  const Color c = color;
  return key.pixelSize == pixelSize && key.maxWidth == maxWidth && key.style == static_cast<int>(fontStyle.value()) &&
         key.lineSpacing == lineSpacing && key.rich == supportRichText && key.color == Color{c.r, c.g, c.b, 1} &&
         key.text == text.value();
}

// Unwrapped and wrapped layouts have a slot each, so preferredWidth, which measures unwrapped,
// doesn't push out the wrapped layout being drawn. The returned reference points into the slot: a
// later call that refills it changes what the caller sees.
const TextLayout& Text::LayoutFor(int pixelSize, int maxWidth, float) const {
  auto& cachedKey = maxWidth < 0 ? measureKey_ : layoutKey_;
  auto& cached = maxWidth < 0 ? measure_ : layout_;
  if (!cachedKey || !Matches(*cachedKey, pixelSize, maxWidth)) {
    LayoutKey key = MakeKey(pixelSize, maxWidth);
    cached = TextLayout::Build(RichText::Parse(text.value(), supportRichText, key.color, fontStyle), pixelSize, maxWidth,
                               lineSpacing);
    cachedKey = std::move(key);
  }
  return cached;
}

int Text::FitFontSize(float scale) const {
  if (!resizeTextForBestFit) return fontSize;
  RectTransform* rt = rectTransform();
  if (!rt) return fontSize;
  // The two limits may be given in either order, and a size below 1 isn't tried.
  const int lo = std::max(1, std::min(resizeTextMinSize.value(), resizeTextMaxSize.value()));
  const int hi = std::max(resizeTextMinSize, resizeTextMaxSize);
  const float maxW = rt->size().x * scale, maxH = rt->size().y * scale;
  const int wrap = WrapWidthPixels(scale);
  if (fitKey_ && fitKey_->scale == scale && fitKey_->size == rt->size() && fitKey_->fontSize == fontSize &&
      fitKey_->lo == lo && fitKey_->hi == hi && Matches(fitKey_->layout, 0, wrap))
    return fitSize_;
  // The pixel size in the key is 0 because the size is the answer being looked for. The rect's
  // size is kept as well, since the layout key knows the wrap width but not the height.
  fitKey_ = FitKey{MakeKey(0, wrap), scale, rt->size(), fontSize, lo, hi};
  fitSize_ = Search(lo, hi, maxW, maxH, scale);
  return fitSize_;
}

// Tries hi first, then halves the range below it, relying on larger sizes not fitting once a
// smaller one fails. With 10..40 and 24 the largest that fits, 40 fails, 24 fits, then 32, 28, 26
// and 25 fail and 24 is returned.
int Text::Search(int lo, int hi, float maxW, float maxH, float scale) const {
  // The runs are the same at every size: parsed once for the whole search, with the
  // colours the layout cache keys on (opacity is not in the pixels).
  const LayoutKey probe = MakeKey(0, WrapWidthPixels(scale));
  const std::vector<TextRun> runs = RichText::Parse(text.value(), supportRichText, probe.color, fontStyle);
  const int wrap = probe.maxWidth;
  auto pixels = [&](int size) { return std::max(1, static_cast<int>(std::lround(size * scale))); };
  TextLayout kept;
  auto fits = [&](int size) {
    TextLayout l = TextLayout::Build(runs, pixels(size), wrap, lineSpacing);
    // Width is checked only without wrapping, as wrapped lines are already broken to it. Half a
    // pixel of slack covers rounding.
    if (!(l.height() <= maxH + 0.5f && (wrap >= 0 || l.width() <= maxW + 0.5f))) return false;
    // Each size that fits in the search is larger than the one before, so the layout kept last
    // belongs to best.
    kept = std::move(l);
    return true;
  };
  int best = lo;
  bool found = fits(hi);
  if (found) {
    best = hi;
  } else {
    int a = lo, b = hi - 1;
    while (a <= b) {
      const int mid = (a + b) / 2;
      if (fits(mid)) {
        best = mid;
        found = true;
        a = mid + 1;
      } else {
        b = mid - 1;
      }
    }
  }
  // The size drawn next was just laid out: the layout cache takes it as it is.
  if (found) {
    // Must match the key the drawing code asks for, with the same rounding to pixels, or the
    // layout would be built again.
    LayoutKey key = MakeKey(pixels(best), wrap);
    auto& cachedKey = wrap < 0 ? measureKey_ : layoutKey_;
    (wrap < 0 ? measure_ : layout_) = std::move(kept);
    cachedKey = std::move(key);
  }
  return best;
}

int Text::effectiveFontSize() { return FitFontSize(canvasScale()); }

float Text::preferredWidth() const {
  const float scale = canvasScale();
  // The plain font size, not the best-fit one, so the preferred size doesn't depend on the fit. A
  // size of 14 at scale 1.5 is laid out at 21 pixels.
  const int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
  return static_cast<float>(LayoutFor(px, -1, scale).width()) / scale;
}

float Text::preferredHeight() const {
  const float scale = canvasScale();
  const int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
  return static_cast<float>(LayoutFor(px, WrapWidthPixels(scale), scale).height()) / scale;
}

const TextLayout& Text::currentLayout() {
  const float scale = canvasScale();
  const int px = std::max(1, static_cast<int>(std::lround(FitFontSize(scale) * scale)));
  return LayoutFor(px, WrapWidthPixels(scale), scale);
}

int Text::shownLineCount() {
  const TextLayout& l = currentLayout();
  if (verticalOverflow == VerticalWrapMode::Overflow || l.lineCount() <= 1) return l.lineCount();
  RectTransform* rt = rectTransform();
  const float maxH = rt ? rt->size().y * canvasScale() : 0;
  // Starts at one, so the first line shows even in a rect too low for it or with no rect at all.
  int n = 1;
  while (n < l.lineCount() && l.height(n + 1) <= maxH + 0.5f) ++n;
  return n;
}

// The renderer is looked up by serial instead of a kept pointer, so a texture whose renderer is no
// longer found is just forgotten. Clearing the key makes the next PopulateMesh build a new one.
void Text::ReleaseTexture() {
  if (texture_)
    if (Renderer* r = Renderer::FindBySerial(textureRenderer_)) r->DestroyTexture(texture_);
  texture_ = 0;
  rasterKey_.reset();
}

void Text::PopulateMesh(UIMesh& mesh, const UIDrawContext& context) {
  RectTransform* rt = rectTransform();
  if (!rt || text->empty()) return;
  const float scale = context.canvasScale > 0 ? context.canvasScale : 1.0f;
  const int px = std::max(1, static_cast<int>(std::lround(FitFontSize(scale) * scale)));
  const int wrap = WrapWidthPixels(scale);
  const TextLayout& layout = LayoutFor(px, wrap, scale);
  const int lines = shownLineCount();
  if (layout.width() <= 0 || lines <= 0) return;

  if (context.renderer) {
    // Just the horizontal part of the alignment: it places lines within the texture, while the
    // vertical part merely moves the quad.
    const int align = static_cast<int>(alignment) % 3;
    const std::uint64_t serial = context.renderer->serial();
    if (!rasterKey_ || rasterKey_->lines != lines || rasterKey_->align != align || rasterKey_->renderer != serial ||
        !Matches(rasterKey_->layout, px, wrap) || !texture_) {
      ReleaseTexture();
      int w = 0, h = 0;
      std::vector<std::uint32_t> pixels;
      if (context.renderer->drawsPixels()) {
        pixels = layout.Rasterize(lines, HorizontalAlignment(alignment), w, h);
      } else {
        // A renderer that draws no pixels still gets a texture of the size Rasterize would give,
        // with the same limits, so the quad comes out the same.
        w = std::clamp(layout.width(), 1, 4096);
        h = std::clamp(layout.height(lines), 1, 4096);
      }
      texture_ = context.renderer->CreateTexture(w, h, pixels.empty() ? nullptr : pixels.data());
      textureRenderer_ = context.renderer->serial();
      textureWidth_ = w;
      textureHeight_ = h;
      rasterKey_ = RasterKey{MakeKey(px, wrap), lines, align, serial};
    }
  }
  // The texture's own size is used when there is a renderer, because it may have been cut to 4096.
  const float w = static_cast<float>(context.renderer ? textureWidth_ : layout.width()) / scale;
  const float h = static_cast<float>(context.renderer ? textureHeight_ : layout.height(lines)) / scale;
  const Rect r = rt->rect();
  const float x = r.x + (r.width - w) * HorizontalAlignment(alignment);
  // y points up, so the quad hangs from its top edge: text 40 high, centred in a rect 100 high,
  // starts 30 below the rect's top.
  const float top = r.yMax() - (r.height - h) * VerticalAlignment(alignment);
  mesh.texture = texture_;
  mesh.pixelSnap = true;
  // Colours are in the texture; the vertex colour carries only the opacity.
  mesh.AddQuad({x, top - h, w, h}, {1, 1, 1, color->a});
}

bool Text::AddSizeInputs(SignatureHash& hash) const {
  // What preferredWidth and preferredHeight lay the text out from, beyond its rect's
  // width and the canvas scale.
  hash.AddString(text.value());
  hash.AddInt(fontSize);
  // Packed into one number: the style from bit 0, the overflow mode at bit 4 and the rich-text
  // flag at bit 5.
  hash.AddInt(static_cast<int>(fontStyle) | static_cast<int>(horizontalOverflow) << 4 | supportRichText << 5);
  hash.AddFloat(lineSpacing);
  return true;
}

bool Text::AddMeshSignature(SignatureHash& hash) const {
  hash.AddString(text.value());
  // Opacity is included here, though the layout keys ignore it, because it goes into the vertex
  // colour.
  hash.AddColor(color);
  hash.AddInt(fontSize);
  hash.AddInt(static_cast<int>(fontStyle));
  hash.AddInt(static_cast<int>(alignment));
  hash.AddInt(static_cast<int>(horizontalOverflow));
  hash.AddInt(static_cast<int>(verticalOverflow));
  hash.AddFloat(lineSpacing);
  hash.AddInt(supportRichText);
  hash.AddInt(resizeTextForBestFit);
  hash.AddInt(resizeTextMinSize);
  hash.AddInt(resizeTextMaxSize);
  // Its texture goes when it is released (a change above, or a renderer that went).
  hash.AddBits(texture_);
  return true;
}

void Text::OnDestroy() { ReleaseTexture(); }

void Text::Describe(Fields& fields) {
  Graphic::Describe(fields);
  fields("text", text)("fontSize", fontSize)("fontStyle", fontStyle)("alignment", alignment)(
      "horizontalOverflow", horizontalOverflow)("verticalOverflow", verticalOverflow)("lineSpacing", lineSpacing)(
      "supportRichText", supportRichText)("resizeTextForBestFit", resizeTextForBestFit)(
      "resizeTextMinSize", resizeTextMinSize)("resizeTextMaxSize", resizeTextMaxSize);
}

}  // namespace Engine
