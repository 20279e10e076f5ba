/*
 * Checks that UI widgets described in JSON come out with the values the file gives, and that
 * copies keep them. The first test writes kPanel into a scratch asset folder, loads it as a
 * prefab, instantiates it under a canvas and instantiates that live copy again. Both panels pass
 * through the same checks, so a field lost in loading fails on both, while one lost in copying a
 * live object fails on the second alone. The second test feeds in an unknown enum name and expects
 * a log line, the default value and the other field intact.
 */
#include <gtest/gtest.h>

#include "engine/core/ObjectBuilder.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "UiFixture.h"

using namespace Engine;
using UiTestSupport::UiTest;

namespace {

using FilesTest = UiTest;

// A panel template the way screens are written: names, anchors, enums by name,
// references by path within the file.
const char* kPanel = R"({
  "name": "Panel",
  "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [
    {"type": "Engine.Image", "color": "#20242CFF", "cornerRadius": 24},
    {"type": "Engine.CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}
  ],
  "children": [
    {"name": "Btn_Play", "transform": {"type": "RectTransform", "sizeDelta": [300, 90], "anchoredPosition": [0, -100]},
     "components": [
       {"type": "Engine.Image", "color": "#3B82F6"},
       {"type": "Engine.Button", "targetGraphic": "Panel/Btn_Play", "pressedColor": "#C0C0C0FF", "pressedScale": 0.95,
        "interactable": false}
     ],
     "children": [
       {"name": "Txt_Label", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Engine.Text", "text": "Play <b>now</b>", "fontSize": 36, "fontStyle": "Bold",
                        "alignment": "MiddleCenter", "horizontalOverflow": "Overflow", "color": "#FFFFFF"}]}
     ]},
    {"name": "Img_Hp", "transform": {"type": "RectTransform", "sizeDelta": [400, 30]},
     "components": [{"type": "Engine.Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 1, "fillAmount": 0.3}]},
    {"name": "Slider", "transform": {"type": "RectTransform", "sizeDelta": [400, 30]},
     "components": [{"type": "Engine.Slider", "fillRect": "Panel/Slider/Fill", "minValue": 1, "maxValue": 5,
                     "wholeNumbers": true, "value": 3.4, "direction": "RightToLeft"}],
     "children": [{"name": "Fill", "transform": {"type": "RectTransform"}, "components": [{"type": "Engine.Image"}]}]},
    {"name": "List", "transform": {"type": "RectTransform", "sizeDelta": [400, 300]},
     "components": [
       {"type": "Engine.ScrollRect", "content": "Panel/List/Content", "horizontal": false, "movementType": "Clamped"},
       {"type": "Engine.ScrollList", "cellTemplate": "Panel/List/Content/Cell", "itemCount": 12, "spacing": 4,
        "padding": [1, 2, 3, 4], "snapToCell": true}
     ],
     "children": [{"name": "Content", "transform": {"type": "RectTransform"},
                   "components": [{"type": "Engine.VerticalLayoutGroup", "spacing": 7, "childControlHeight": false},
                                  {"type": "Engine.ContentSizeFitter", "verticalFit": "PreferredSize"}],
                   "children": [{"name": "Cell", "transform": {"type": "RectTransform", "sizeDelta": [400, 60]}}]}]},
    {"name": "Dropdown", "transform": {"type": "RectTransform"},
     "components": [{"type": "Engine.Dropdown", "options": ["One", "Two"], "value": 1, "itemHeight": 48}]},
    {"name": "Input", "transform": {"type": "RectTransform"},
     "components": [{"type": "Engine.InputField", "text": "abc", "characterLimit": 8, "contentType": "Alphanumeric"}]},
    {"name": "Toggle", "transform": {"type": "RectTransform"},
     "components": [{"type": "Engine.Toggle", "isOn": false}]}
  ]
})";

TEST_F(FilesTest, TemplatesSetWidgetFieldsAndCopiesKeepThem) {
  // The scratch folder has to be in place before the file is written and loaded. Load takes the
  // path relative to it, without the .json ending.
  UseScratchAssets();
  WriteFile("Prefabs/UI/Panel.json", kPanel);
  // Capturing starts before the load, so messages from loading, from both copies and from the
  // checks all count at the end.
  TestSupport::LogCapture log;
  Canvas* canvas = MakeCanvas();
  GameObject* prefab = Resources::Load<GameObject>("Prefabs/UI/Panel");
  ASSERT_NE(prefab, nullptr);
  GameObject* first = Instantiate(*prefab, canvas->transform());
  GameObject* second = Instantiate(*first, canvas->transform());  // a copy of a live copy
  for (GameObject* panel : {first, second}) {
    // Both panels run the same lines, so the trace is what tells in a failure message which of the
    // two was wrong.
    SCOPED_TRACE(panel == first ? "from the template" : "copy of the copy");
    auto* image = panel->GetComponent<Image>();
    EXPECT_EQ(image->cornerRadius, 24);
    // Hex colour channels become fractions of 255: 0x20 is 32, so red is about 0.125.
    EXPECT_NEAR(image->color->r, 0x20 / 255.0f, 1e-4f);
    EXPECT_EQ(panel->GetComponent<CanvasGroup>()->alpha, 0.5f);
    EXPECT_FALSE(panel->GetComponent<CanvasGroup>()->blocksRaycasts);

    auto* button = panel->FindChild("Btn_Play")->GetComponent<Button>();
    // The template names an object by path, and the field ends up holding that object's Image. It
    // must be the Image inside this very panel: a copy still pointing at the template's or the
    // first panel's button would fail here.
    EXPECT_EQ(button->targetGraphic.get(), panel->FindChild("Btn_Play")->GetComponent<Image>());
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->pressedScale, 0.95f);
    EXPECT_NEAR(button->colors.pressedColor.r, 0xC0 / 255.0f, 1e-4f);
    auto* label = panel->FindChild("Btn_Play/Txt_Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "Play <b>now</b>");
    EXPECT_EQ(label->fontStyle, FontStyle::Bold);
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->horizontalOverflow, Text::HorizontalWrapMode::Overflow);

    auto* hp = panel->FindChild("Img_Hp")->GetComponent<Image>();
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->type, Image::Type::Filled);
    EXPECT_EQ(hp->fillMethod, Image::FillMethod::Horizontal);
    EXPECT_EQ(hp->fillOrigin, 1);
    EXPECT_NEAR(hp->fillAmount, 0.3f, 1e-6f);

    auto* slider = panel->FindChild("Slider")->GetComponent<Slider>();
    // The file asks for 3.4, but wholeNumbers is set, so the slider holds 3, which lies within its
    // range of 1 to 5.
    EXPECT_EQ(slider->value(), 3);
    EXPECT_EQ(slider->minValue(), 1);
    EXPECT_EQ(slider->direction, Slider::Direction::RightToLeft);
    // References to a rect, here and in the scroll view's content, follow the same rule as the
    // button's graphic: they resolve within the panel being checked.
    EXPECT_EQ(slider->fillRect.get(), panel->FindChild("Slider/Fill")->transform());

    auto* scroll = panel->FindChild("List")->GetComponent<ScrollRect>();
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    EXPECT_EQ(scroll->content.get(), panel->FindChild("List/Content")->transform());
    auto* list = panel->FindChild("List")->GetComponent<ScrollList>();
    EXPECT_EQ(list->itemCount(), 12);
    // The four numbers of the JSON array fill the RectOffset in its own member order, so a mix-up
    // of two sides would show.
    EXPECT_EQ(list->padding, (RectOffset{1, 2, 3, 4}));
    EXPECT_TRUE(list->snapToCell);
    // The cell template is held as a GameObject rather than as a component or a transform, so the
    // path resolves to the object itself.
    EXPECT_EQ(list->cellTemplate.get(), panel->FindChild("List/Content/Cell"));
    auto* group = panel->FindChild("List/Content")->GetComponent<VerticalLayoutGroup>();
    EXPECT_EQ(group->spacing, 7);
    EXPECT_FALSE(group->childControlHeight);
    EXPECT_EQ(panel->FindChild("List/Content")->GetComponent<ContentSizeFitter>()->verticalFit,
              ContentSizeFitter::FitMode::PreferredSize);

    auto* dropdown = panel->FindChild("Dropdown")->GetComponent<Dropdown>();
    EXPECT_EQ(dropdown->options, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(dropdown->itemHeight, 48);
    auto* input = panel->FindChild("Input")->GetComponent<InputField>();
    EXPECT_EQ(input->text(), "abc");
    EXPECT_EQ(input->characterLimit, 8);
    EXPECT_EQ(input->contentType, InputField::ContentType::Alphanumeric);
    EXPECT_FALSE(panel->FindChild("Toggle")->GetComponent<Toggle>()->isOn());
  }
  // A clean load logs nothing. The message after << is evaluated only when the check fails, so
  // front() is not called on an empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(FilesTest, ABadEnumNameIsReportedAndTheDefaultKept) {
  UseScratchAssets();
  // "Middle" is no TextAnchor name, whereas "MiddleCenter" in kPanel is. The valid fontSize beside
  // it shows whether one bad field costs the component its others.
  WriteFile("Prefabs/UI/Bad.json", R"({"name": "Bad", "transform": {"type": "RectTransform"},
    "components": [{"type": "Engine.Text", "alignment": "Middle", "fontSize": 20}]})");
  TestSupport::LogCapture log;
  GameObject* prefab = Resources::Load<GameObject>("Prefabs/UI/Bad");
  ASSERT_NE(prefab, nullptr);
  auto* text = prefab->GetComponent<Text>();
  // The bad name leaves the field at the value a new Text starts with.
  EXPECT_EQ(text->alignment, TextAnchor::UpperLeft);
  EXPECT_EQ(text->fontSize, 20);
  // The message names both the field and the rejected value, which is what the writer of a screen
  // needs to find the mistake.
  EXPECT_TRUE(log.Contains("\"alignment\" ignored (unknown value \"Middle\")"));
}

}  // namespace
