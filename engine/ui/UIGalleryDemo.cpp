/*
 * Wires up the widgets of a demo scene once, in Start: a binder fills the scroll list's rows, the
 * slider drives its own label, and the other listeners write a sentence to the status text through
 * Report. Widgets are reached through Refs, and one that is not set is skipped. Describe hands the
 * same Refs and the row count to the Fields.
 */
#include "engine/ui/UIGalleryDemo.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Engine {

REGISTER_COMPONENT(UIGalleryDemo, "Engine.UIGalleryDemo");

namespace {
const char* const kNames[] = {"Meadow Run", "Canyon Hop", "Rocky Ridge", "Sunset Dunes", "Frozen Lake",
                              "Lava Loop",  "Pine Trail", "Cliff Drop",  "Harbour Dash", "Moon Base"};
}

void UIGalleryDemo::Report(const std::string& line) {
  if (Text* t = status.get()) t->text = line;
}

void UIGalleryDemo::Start() {
  if (ScrollList* l = list.get()) {
    // Index 12, for example, gives "Rocky Ridge II", "Level 13" and "3 mascots" (12 % 3 is 0).
    // Names repeat after ten, so both tens must follow the size of kNames. A cell without one of
    // these children just lacks that part.
    l->SetBinder([](GameObject& cell, int index) {
      if (GameObject* title = cell.FindChild("Title"))
        if (auto* t = title->GetComponent<Text>())
          t->text = std::string(kNames[index % 10]) + (index >= 10 ? " II" : "");
      if (GameObject* detail = cell.FindChild("Detail"))
        if (auto* t = detail->GetComponent<Text>())
          t->text = "Level " + std::to_string(index + 1) + "  <color=#F59E0B>" + std::to_string(3 + index % 3) +
                    " mascots</color>";
      if (GameObject* badge = cell.FindChild("Badge/Label"))
        if (auto* t = badge->GetComponent<Text>()) t->text = std::to_string(index + 1);
      if (auto* image = cell.GetComponent<Image>())
        image->color = index % 2 ? Color{1, 1, 1, 1} : Color{0.973f, 0.98f, 0.988f, 1};
    });
    l->SetItemCount(rows);
    l->onSelectionChanged.AddListener([this](int index) { Report("Row " + std::to_string(index + 1) + " selected"); });
  }
  if (Slider* s = slider.get()) {
    auto show = [this](float v) {
      // Rounded rather than cut off: 49.6 shows as 50%, not 49%.
      if (Text* t = sliderLabel.get()) t->text = "Volume  <b>" + std::to_string(static_cast<int>(std::lround(v))) + "%</b>";
    };
    // Shown once by hand, so that the label matches the slider before its first change.
    show(s->value());
    s->onValueChanged.AddListener(show);
  }
  // The value indexes options directly, so it must lie within the list.
  if (Dropdown* d = dropdown.get())
    d->onValueChanged.AddListener([this, d](int v) { Report("Difficulty: " + d->options[static_cast<size_t>(v)]); });
  if (InputField* i = input.get())
    i->onEndEdit.AddListener([this](const std::string& s) { Report(s.empty() ? "No name given" : "Hello, " + s + "!"); });
  if (Toggle* t = toggle.get())
    t->onValueChanged.AddListener([this](bool on) { Report(on ? "Sound effects on" : "Sound effects off"); });
  if (Button* b = primaryButton.get()) b->onClick.AddListener([this] { Report("Primary button clicked"); });
}

void UIGalleryDemo::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("list", list)("slider", slider)("sliderLabel", sliderLabel)("dropdown", dropdown)("input", input)(
      "toggle", toggle)("primaryButton", primaryButton)("status", status)("rows", rows);
}

}  // namespace Engine
