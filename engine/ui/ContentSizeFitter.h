#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/ILayoutController.h"

namespace Engine {

class RectTransform;

// Sizes its own rect to what the object's layout elements ask for (its text, or the
// layout group on it), keeping the anchors.
class ContentSizeFitter : public Behaviour, public ILayoutController {
  ChangeStamp stamp_;

 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  Watched<FitMode> horizontalFit{stamp_, FitMode::Unconstrained};
  Watched<FitMode> verticalFit{stamp_, FitMode::Unconstrained};

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  bool controlsSelf() const override { return true; }
  std::uint64_t LayoutInputsSignature() override;
  bool AddOwnSettings(SignatureHash& hash) const override;
  const ChangeStamp* settingsStamp() const override { return &stamp_; }
  void ListSizedRects(std::vector<RectTransform*>& out) const override;

  void OnEnable() override;
  void OnDisable() override;
  void Describe(Fields& fields) override;

 private:
  void Fit(int axis);
};

TR_NAMED_ENUM(ContentSizeFitter::FitMode, "Unconstrained", "MinSize", "PreferredSize");

}  // namespace Engine
