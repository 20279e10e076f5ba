#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class RectTransform;
class Text;

// A button showing the chosen option; a click opens a list of all options below it (above
// when there is no room), on top of everything on its canvas, with a screen-wide blocker
// behind it that closes the list. Picking an option sets the value. The list is built
// from the look fields below; it scrolls when taller than maxListHeight.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  std::vector<std::string> options;
  Ref<Text> captionText;
  UIEvent<int> onValueChanged;

  // The list's look, in canvas units.
  float itemHeight = 64;
  float listPadding = 8;
  float maxListHeight = 420;
  float listGap = 6;
  float cornerRadius = 12;
  int fontSize = 28;
  Color listColor{1, 1, 1, 1};
  Color itemColor{1, 1, 1, 1};
  Color selectedItemColor{0.92f, 0.95f, 1, 1};
  Color itemTextColor{0.13f, 0.15f, 0.2f, 1};

  int value() const { return value_; }
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  void AddOptions(const std::vector<std::string>& more);
  void ClearOptions();
  // Shows the current option in the caption.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  // The open list (for tests and tools), or null.
  RectTransform* list() const { return list_.get(); }

  void OnPointerClick(PointerEventData& eventData) override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Describe(Fields& fields) override;

 private:
  void Set(int value, bool notify);
  RectTransform* MakeItem(RectTransform* parent, int index, float width);

  int value_ = 0;
  Ref<RectTransform> list_;
  Ref<RectTransform> blocker_;
};

}  // namespace Engine
