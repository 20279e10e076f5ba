#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/SignatureHash.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class RectTransform;

// Places the active children of its rect. Also a layout element: its sizes are what its
// children need, so groups nest and content size fitters can wrap them.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
 protected:
  // Marked by every change of the settings (declared before them).
  ChangeStamp stamp_;

 public:
  Watched<RectOffset> padding{stamp_};
  Watched<TextAnchor> childAlignment{stamp_, TextAnchor::UpperLeft};

  RectTransform* rectTransform() const;

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

  std::uint64_t LayoutInputsSignature() override;
  bool AddOwnSettings(SignatureHash& hash) const override;
  void ListSizedRects(std::vector<RectTransform*>& out) const override;
  // Its sizes are what its children needed at the last rebuild: they change in rebuilds only.
  bool AddSizeInputs(SignatureHash&) const override { return true; }
  const ChangeStamp* sizeStamp() const override { return NoSizeInputs(); }
  // The engine's groups: every setting is a watched field.
  const ChangeStamp* settingsStamp() const override;

  void OnEnable() override;
  void OnDisable() override;
  void Describe(Fields& fields) override;

 protected:
  // The children that take part: active rects not marked to ignore layout.
  // Appends the children that take part in the layout.
  void CollectChildren(std::vector<RectTransform*>& out) const;
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  float GetAlignmentOnAxis(int axis) const;
  // Where content of this size starts along an axis, padding and alignment included.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;
  void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;

  // Whether the children's own sizes along an axis are inputs (not set by the group).
  virtual bool ChildSizeIsInput(int axis) const { return true; }
  // Whether the children's layout element sizes are read at all (a grid sizes every cell
  // alike and reads none): if not, they are neither signed nor watched.
  virtual bool ReadsChildSizes() const { return true; }
  // The subclass's own settings, for the signature.
  virtual void AddSettings(SignatureHash& hash) const {}

 private:
  std::vector<RectTransform*> rectChildren_;
  std::vector<RectTransform*> signatureChildren_;  // kept between passes: no list per pass
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
};

}  // namespace Engine
