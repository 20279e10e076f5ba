#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {

// A sprite stretched over the rect, or without a sprite a solid rectangle with
// optionally rounded corners. A Filled image draws only fillAmount of itself: a bar
// cut from one edge, or a pie swept around the centre (gauges, the HP bar).
class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };  // Sliced and Tiled draw as Simple
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // fillOrigin values per method.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
  enum Origin180 { Bottom180 = 0, Left180 = 1, Top180 = 2, Right180 = 3 };
  enum Origin360 { Bottom360 = 0, Right360 = 1, Top360 = 2, Left360 = 3 };

  // Canvas units per sprite world unit, for native sizes.
  static constexpr float kPixelsPerUnit = 100;

  Watched<Ref<Sprite>> sprite{stamp_};
  // In files: "imageType" ("type" names the component).
  Watched<Type> type{stamp_, Type::Simple};
  Watched<FillMethod> fillMethod{stamp_, FillMethod::Radial360};
  Watched<int> fillOrigin{stamp_, 0};
  Watched<float> fillAmount{stamp_, 1};
  Watched<bool> fillClockwise{stamp_, true};
  Watched<bool> preserveAspect{stamp_, false};
  // Canvas units; only for images without a sprite.
  Watched<float> cornerRadius{stamp_, 0};

  // Sizes the rect to the sprite's own size.
  void SetNativeSize();

  void PopulateMesh(UIMesh& mesh, const UIDrawContext& context) override;
  bool AddMeshSignature(SignatureHash& hash) const override;

  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  float preferredWidth() const override;
  float preferredHeight() const override;
  bool AddSizeInputs(SignatureHash& hash) const override;
  const ChangeStamp* sizeStamp() const override { return WatchesAllInputs() ? &stamp_ : nullptr; }

  void Describe(Fields& fields) override;

 protected:
  bool WatchesAllInputs() const override { return typeid(*this) == typeid(Image); }
  bool MeshIgnoresPlace() const override { return typeid(*this) == typeid(Image); }
  Ref<Sprite> DrawnSprite() const override { return sprite.value(); }

 private:
  void ApplyFill(std::vector<UIPolygon>& polygons, const Rect& r) const;
};

TR_NAMED_ENUM(Image::Type, "Simple", "Sliced", "Tiled", "Filled");
TR_NAMED_ENUM(Image::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");

}  // namespace Engine
