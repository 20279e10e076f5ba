/*
 * Keeps a chosen index into the options, mirrors it in the caption and builds the open list from
 * scratch on each Show. Show puts a blocker and then the list directly under the outermost canvas,
 * outside this object's own subtree, so Hide has to destroy both explicitly. Clicks on items and
 * on the blocker come back through listeners that hold a Ref to the drop-down. Whether the list is
 * open is read from list_ alone.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace Engine {

REGISTER_COMPONENT(Dropdown, "Engine.Dropdown");

// Clamps the index before comparing it, so with three options a request for 7 becomes 2, and
// nothing is announced if 2 was already chosen. With no options the value is 0.
void Dropdown::Set(int value, bool notify) {
  value = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
  const bool changed = value != value_;
  value_ = value;
  // The caption is refreshed even when the value is unchanged, since the option's text may differ,
  // and before the listeners run.
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

// Appending leaves the existing indices valid, so the value stays; only the caption can change,
// for instance when the first options arrive.
void Dropdown::AddOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

// Resets the value to 0 without invoking onValueChanged.
void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // The range is checked here because options is public and can shrink without passing through
  // Set; the caption is then blank.
  if (Text* caption = captionText.get())
    caption->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[static_cast<size_t>(value_)] : "";
}

RectTransform* Dropdown::MakeItem(RectTransform* parent, int index, float width) {
  auto* item = RectTransform::Create("Item " + std::to_string(index) + ": " + options[static_cast<size_t>(index)], parent);
  item->SetAnchors({0, 1}, {0, 1});
  item->SetPivot({0, 1});
  item->SetSizeDelta({width, itemHeight});
  // Rows hang from the content's top left corner with y pointing up: at a height of 64, item 2
  // sits at -128.
  item->SetAnchoredPosition({0, -index * itemHeight});
  auto* image = item->gameObject()->AddComponent<Image>();
  image->color = index == value_ ? selectedItemColor : itemColor;
  image->cornerRadius = cornerRadius * 0.6f;
  auto* button = item->gameObject()->AddComponent<Button>();
  button->colors.highlightedColor = {0.94f, 0.95f, 0.97f, 1};
  button->colors.pressedColor = {0.86f, 0.88f, 0.92f, 1};
  // Without this the button would take the grey default tint of a selected control.
  button->colors.selectedColor = button->colors.normalColor;
  Ref<Dropdown> self(this);
  button->onClick.AddListener([self, index] {
    if (Dropdown* d = self.get()) {
      // Hiding first clears list_, so listeners of onValueChanged see a closed drop-down and may
      // call Show again.
      d->Hide();
      d->SetValue(index);
    }
  });
  auto* label = RectTransform::Create("Label", item);
  label->Stretch();
  label->SetOffsetMin({20, 0});
  label->SetOffsetMax({-12, 0});
  auto* text = label->gameObject()->AddComponent<Text>();
  text->text = options[static_cast<size_t>(index)];
  text->fontSize = fontSize;
  text->color = itemTextColor;
  text->alignment = TextAnchor::MiddleLeft;
  text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  // The label covers most of the row, so it leaves pointer hits to the item's own image.
  text->raycastTarget = false;
  if (index == value_) text->fontStyle = FontStyle::Bold;
  return item;
}

// Does nothing when already open, inactive, not interactable, without options, or outside a
// canvas. All checks come before the first object is created, so an early return leaves nothing
// behind.
void Dropdown::Show() {
  if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable() || options.empty()) return;
  auto* self = AsRect(transform());
  Canvas* canvas = nullptr;
  // The walk does not stop at the first canvas: each one higher up replaces it, so nested canvases
  // give way to the outermost.
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) canvas = c;
  RectTransform* root = canvas ? canvas->rectTransform() : nullptr;
  if (!self || !root) return;

  // A transparent cover over the whole canvas: a click anywhere else closes the list.
  auto* blocker = RectTransform::Create("Blocker", root);
  blocker->Stretch();
  blocker->gameObject()->AddComponent<Image>()->color = Color::clear();
  auto* blockerButton = blocker->gameObject()->AddComponent<Button>();
  blockerButton->transition = Selectable::Transition::None;
  Ref<Dropdown> me(this);
  blockerButton->onClick.AddListener([me] {
    if (Dropdown* d = me.get()) d->Hide();
  });
  blocker_ = blocker;

  // The list lines up with the drop-down's lower edge, in the canvas's own space.
  const auto corners = self->worldCorners();
  const Vector3 bottomLeft = root->InverseTransformPoint(corners[0]);
  const Vector3 topLeft = root->InverseTransformPoint(corners[1]);
  const Vector3 bottomRight = root->InverseTransformPoint(corners[3]);
  const float width = bottomRight.x - bottomLeft.x;
  const float contentHeight = options.size() * itemHeight;
  // With the default look, 5 options need 5 * 64 + 16 = 336 units and fit; 10 need 656 and are cut
  // to 420, which makes the list scroll.
  const float height = std::min(contentHeight + 2 * listPadding, maxListHeight);
  const Rect canvasRect = root->rect();
  // Below is preferred and is also the choice when neither side has room; the list goes above only
  // if it overflows the bottom and fits under the top edge.
  const bool below = bottomLeft.y - listGap - height >= canvasRect.yMin() || topLeft.y + listGap + height > canvasRect.yMax();

  auto* list = RectTransform::Create("Dropdown List", root);
  list->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // The pivot is the list's top left corner when it opens downwards and its bottom left when it
  // opens upwards, so the list grows away from the drop-down.
  list->SetPivot({0, below ? 1.0f : 0.0f});
  list->SetSizeDelta({width, height});
  list->SetAnchoredPosition(below ? Vector2{bottomLeft.x, bottomLeft.y - listGap} : Vector2{topLeft.x, topLeft.y + listGap});
  auto* background = list->gameObject()->AddComponent<Image>();
  background->color = listColor;
  background->cornerRadius = cornerRadius;
  auto* shadow = list->gameObject()->AddComponent<Shadow>();
  shadow->effectColor = {0, 0, 0, 0.12f};
  shadow->effectDistance = {0, -6};
  list_ = list;

  auto* viewport = RectTransform::Create("Viewport", list);
  viewport->Stretch();
  viewport->SetOffsetMin({listPadding, listPadding});
  viewport->SetOffsetMax({-listPadding, -listPadding});
  auto* content = RectTransform::Create("Content", viewport);
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, contentHeight});
  content->SetAnchoredPosition({0, 0});
  // The same sum as in the height above, so a ScrollRect is added exactly when the height was cut.
  if (contentHeight + 2 * listPadding > maxListHeight) {
    // On the viewport itself, so the clipping stops short of the list's own shadow.
    auto* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
  }
  for (int i = 0; i < static_cast<int>(options.size()); ++i) MakeItem(content, i, width - 2 * listPadding);
}

// May be called when nothing is open: both references are checked, then cleared so that IsExpanded
// turns false at once.
void Dropdown::Hide() {
  if (RectTransform* l = list_.get()) Destroy(l->gameObject());
  if (RectTransform* b = blocker_.get()) Destroy(b->gameObject());
  list_ = nullptr;
  blocker_ = nullptr;
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (IsExpanded()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
  // The list and blocker live under the canvas and would otherwise stay on screen after this
  // object is disabled.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnDestroy() { Hide(); }

void Dropdown::Describe(Fields& fields) {
  Selectable::Describe(fields);
  fields("options", options)("value", value_)("captionText", captionText)("itemHeight", itemHeight)(
      "listPadding", listPadding)("maxListHeight", maxListHeight)("listGap", listGap)("cornerRadius", cornerRadius)(
      "fontSize", fontSize)("listColor", listColor)("itemColor", itemColor)("selectedItemColor", selectedItemColor)(
      "itemTextColor", itemTextColor);
}

}  // namespace Engine
