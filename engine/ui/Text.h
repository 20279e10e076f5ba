#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/FontStyle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace Engine {

// A UI text in DejaVu Sans. It is rasterised at its size in window pixels (font size
// times the canvas scale), so it stays crisp at any window size, and the texture is
// kept until the text, its size, style, colour, wrapping or the scale change; opacity
// changes (fades) cost nothing. Rich-text tags colour parts of it (see RichText).
class Text : public Graphic, public ILayoutElement {
 public:
  enum class HorizontalWrapMode { Wrap, Overflow };
  enum class VerticalWrapMode { Truncate, Overflow };

  Text();

  Watched<std::string> text{stamp_};
  // Canvas units (pixels at the 1920x1080 reference).
  Watched<int> fontSize{stamp_, 14};
  Watched<FontStyle> fontStyle{stamp_, FontStyle::Normal};
  Watched<TextAnchor> alignment{stamp_, TextAnchor::UpperLeft};
  Watched<HorizontalWrapMode> horizontalOverflow{stamp_, HorizontalWrapMode::Wrap};
  // Truncate hides lines that do not fit the rect (the first line always shows).
  Watched<VerticalWrapMode> verticalOverflow{stamp_, VerticalWrapMode::Truncate};
  Watched<float> lineSpacing{stamp_, 1};
  Watched<bool> supportRichText{stamp_, true};
  // Picks the largest size from resizeTextMinSize to resizeTextMaxSize that fits the rect.
  Watched<bool> resizeTextForBestFit{stamp_, false};
  Watched<int> resizeTextMinSize{stamp_, 10};
  Watched<int> resizeTextMaxSize{stamp_, 40};

  // Sizes in canvas units, for layout.
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  float preferredWidth() const override;   // the widest line, unwrapped
  float preferredHeight() const override;  // wrapped at the current width
  float flexibleWidth() const override { return -1; }
  float flexibleHeight() const override { return -1; }
  bool AddSizeInputs(SignatureHash& hash) const override;
  const ChangeStamp* sizeStamp() const override { return WatchesAllInputs() ? &stamp_ : nullptr; }

  // The layout as drawn now (wrapped at the rect's width, at the canvas scale).
  const TextLayout& currentLayout();
  // Lines shown after truncation.
  int shownLineCount();
  // The font size used after best fit.
  int effectiveFontSize();
  float canvasScale() const;

  void PopulateMesh(UIMesh& mesh, const UIDrawContext& context) override;
  bool AddMeshSignature(SignatureHash& hash) const override;
  void OnDestroy() override;
  void Describe(Fields& fields) override;

 protected:
  bool WatchesAllInputs() const override { return typeid(*this) == typeid(Text); }
  bool MeshIgnoresPlace() const override { return typeid(*this) == typeid(Text); }

 private:
  struct LayoutKey {
    std::string text;
    int pixelSize = 0;
    int maxWidth = 0;
    int style = 0;
    float lineSpacing = 0;
    bool rich = false;
    Color color;
    bool operator==(const LayoutKey&) const = default;
  };
  LayoutKey MakeKey(int pixelSize, int maxWidth) const;
  // Whether `key` is what MakeKey would make now.
  bool Matches(const LayoutKey& key, int pixelSize, int maxWidth) const;
  const TextLayout& LayoutFor(int pixelSize, int maxWidth, float scale) const;
  int FitFontSize(float scale) const;
  // The largest size in lo..hi that fits maxW x maxH window pixels (lo when none does).
  int Search(int lo, int hi, float maxW, float maxH, float scale) const;
  int WrapWidthPixels(float scale) const;
  void ReleaseTexture();

  mutable std::optional<LayoutKey> layoutKey_;
  mutable TextLayout layout_;
  mutable std::optional<LayoutKey> measureKey_;
  mutable TextLayout measure_;

  struct RasterKey {
    LayoutKey layout;
    int lines = 0;
    int align = 0;
    std::uint64_t renderer = 0;
    bool operator==(const RasterKey&) const = default;
  };
  std::optional<RasterKey> rasterKey_;
  // The best-fit size found last, and what it was found for: the search lays the text
  // out several times, so a text at rest does it once.
  struct FitKey {
    LayoutKey layout;
    float scale = 0;
    Vector2 size;
    int fontSize = 0, lo = 0, hi = 0;
    bool operator==(const FitKey&) const = default;
  };
  mutable std::optional<FitKey> fitKey_;
  mutable int fitSize_ = 0;
  TextureId texture_ = 0;
  std::uint64_t textureRenderer_ = 0;
  int textureWidth_ = 0, textureHeight_ = 0;
};

TR_NAMED_ENUM(Text::HorizontalWrapMode, "Wrap", "Overflow");
TR_NAMED_ENUM(Text::VerticalWrapMode, "Truncate", "Overflow");

}  // namespace Engine
