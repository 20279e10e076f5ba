#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEventSystem.h"
#include "UiFixture.h"

using namespace Engine;
using UiTestSupport::UiTest;

namespace {

class WidgetsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  // A horizontal slider 600 wide centred at canvas (0, 0): a background, a fill area
  // with a fill, and a handle area with a handle.
  Slider* MakeSlider() {
    auto* root = MakeRect("Slider", canvas->transform(), {0, 0}, {600, 40});
    root->gameObject()->AddComponent<Image>();
    auto* fillArea = RectTransform::Create("Fill Area", root);
    fillArea->Stretch();
    auto* fill = RectTransform::Create("Fill", fillArea);
    fill->Stretch();
    fill->gameObject()->AddComponent<Image>();
    auto* handleArea = RectTransform::Create("Handle Slide Area", root);
    handleArea->Stretch();
    auto* handle = RectTransform::Create("Handle", handleArea);
    handle->SetSizeDelta({40, 0});
    handle->gameObject()->AddComponent<Image>();
    auto* slider = root->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    return slider;
  }
  static void Key(KeyCode key) {
    Input::QueueKey(key, true);
    Frames(1);
    Input::QueueKey(key, false);
    Frames(1);
  }
  Canvas* canvas = nullptr;
};

// A button in a group shows at once whether it can be pressed, whichever way that changes
// while no pointer is near it.
TEST_F(WidgetsTest, AButtonShowsWhetherItCanBePressedAsItsGroupsChange) {
  auto* holder = MakeRect("Holder", canvas->transform(), {0, 0}, {400, 400});
  auto* group = holder->gameObject()->AddComponent<CanvasGroup>();
  Button* button = MakeButton("Button", holder, {0, 0}, {200, 100});
  button->colors.fadeDuration = 0;
  auto* image = button->GetComponent<Image>();
  Frames(2);
  const Color normal = image->tint();
  const Color disabled = button->colors.disabledColor;
  ASSERT_FALSE(normal == disabled);
  auto expect = [&](const Color& tint, const char* step) {
    Frames(1);
    EXPECT_TRUE(image->tint() == tint) << step;
  };
  group->interactable = false;
  expect(disabled, "group made uninteractable");
  group->interactable = true;
  expect(normal, "group interactable again");
  group->interactable = false;
  Frames(1);
  group->SetEnabled(false);
  expect(normal, "uninteractable group switched off");
  canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  expect(disabled, "uninteractable group added higher up");
}

TEST_F(WidgetsTest, DraggingASliderSetsItsValue) {
  Slider* slider = MakeSlider();
  slider->SetMaxValue(10);
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  Frames(1);
  // A press on the track jumps there: 3/4 along is 7.5.
  Down(0, Screen({150, 0}));
  EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
  // Dragging follows the finger at once (no drag threshold) and clamps at the ends.
  Move(0, Screen({-150, 5}));
  EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
  Move(0, Screen({-900, 0}));
  EXPECT_EQ(slider->value(), 0);
  Up(0, Screen({-900, 0}));
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_NEAR(heard[0], 7.5f, 1e-3f);
  EXPECT_NEAR(heard[1], 2.5f, 1e-3f);
  EXPECT_EQ(heard[2], 0);
  // The fill reaches the value and the handle sits on it.
  slider->SetValue(4);
  EXPECT_NEAR(slider->fillRect->anchorMax().x, 0.4f, 1e-5f);
  EXPECT_NEAR(slider->handleRect->anchorMin().x, 0.4f, 1e-5f);

  // Whole numbers round; a value set from code is clamped.
  slider->SetWholeNumbers(true);
  Down(1, Screen({10, 0}));  // 5.17 of 10
  Up(1, Screen({10, 0}));
  EXPECT_EQ(slider->value(), 5);
  slider->SetValue(42);
  EXPECT_EQ(slider->value(), 10);
  // A non-interactable slider (the HUD's progress bar) ignores pointers.
  slider->SetInteractable(false);
  Down(0, Screen({-250, 0}));
  Up(0, Screen({-250, 0}));
  EXPECT_EQ(slider->value(), 10);
}

TEST_F(WidgetsTest, GrabbingTheHandleDoesNotMakeItJump) {
  Slider* slider = MakeSlider();
  slider->SetValue(0.5f);
  Frames(1);
  // The handle (40 wide) is centred at canvas x 0; press 15 right of its centre.
  Down(0, Screen({15, 0}));
  EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
  Move(0, Screen({75, 0}));
  EXPECT_NEAR(slider->value(), 0.6f, 1e-4f);
}

TEST_F(WidgetsTest, AToggleFlipsOnClickAndShowsItsCheckMark) {
  Image* box = MakeImage("Toggle", canvas->transform(), {0, 0}, {60, 60});
  Image* check = MakeImage("Checkmark", box->transform(), {0, 0}, {40, 40});
  auto* toggle = box->gameObject()->AddComponent<Toggle>();
  toggle->graphic = check;
  std::vector<bool> heard;
  toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  Frames(1);
  EXPECT_TRUE(check->enabled());
  Down(0, Screen({0, 0}));
  Up(0, Screen({0, 0}));
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->enabled());
  Down(0, Screen({10, 10}));  // on the check mark: it belongs to the toggle
  Up(0, Screen({10, 10}));
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(WidgetsTest, AnInputFieldTakesTheBackEndsTextEvents) {
  Image* box = MakeImage("InputField", canvas->transform(), {0, 0}, {400, 60});
  auto* label = RectTransform::Create("Text", box->transform());
  label->Stretch();
  auto* field = box->gameObject()->AddComponent<InputField>();
  field->textComponent = label->gameObject()->AddComponent<Text>();
  Frames(1);
  Down(-1, Screen({0, 0}));
  Up(-1, Screen({0, 0}));
  ASSERT_TRUE(field->isFocused());
  Input::SetTextEventsAvailable(true);
  // Layout characters no key code names (accents, punctuation) arrive as text.
  Input::QueueText("Zoë-2.5");
  Input::QueueKey(KeyCode::Z, true);  // the same key press must not type twice
  Frames(1);
  EXPECT_EQ(field->text(), "Zoë-2.5");
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "Zoë-2.");
  Input::SetTextEventsAvailable(false);
}

TEST_F(WidgetsTest, AnInputFieldTakesKeysWhileFocused) {
  Image* box = MakeImage("InputField", canvas->transform(), {0, 0}, {400, 60});
  auto* label = RectTransform::Create("Text", box->transform());
  label->Stretch();
  Text* text = label->gameObject()->AddComponent<Text>();
  auto* hint = RectTransform::Create("Placeholder", box->transform());
  hint->Stretch();
  Text* placeholder = hint->gameObject()->AddComponent<Text>();
  placeholder->text = "Your name";
  auto* field = box->gameObject()->AddComponent<InputField>();
  field->textComponent = text;
  field->placeholder = placeholder;
  field->characterLimit = 5;
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  Frames(1);
  EXPECT_TRUE(placeholder->enabled());

  Key(KeyCode::A);  // not focused yet: ignored
  EXPECT_EQ(field->text(), "");
  Down(-1, Screen({0, 0}));
  Up(-1, Screen({0, 0}));
  ASSERT_TRUE(field->isFocused());
  Input::QueueKey(KeyCode::LeftShift, true);
  Key(KeyCode::B);
  Input::QueueKey(KeyCode::LeftShift, false);
  Key(KeyCode::O);
  Key(KeyCode::Alpha7);
  Key(KeyCode::Space);
  Key(KeyCode::X);
  Key(KeyCode::Y);  // over the limit of 5
  EXPECT_EQ(field->text(), "Bo7 x");
  EXPECT_EQ(text->text, "Bo7 x");
  EXPECT_FALSE(placeholder->enabled());
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "Bo7 ");
  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Bo7 "}));

  // Focus again, then a click elsewhere ends the edit too.
  Down(-1, Screen({0, 0}));
  Up(-1, Screen({0, 0}));
  ASSERT_TRUE(field->isFocused());
  Down(-1, Screen({700, 300}));
  Up(-1, Screen({700, 300}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.size(), 2u);

  // Number fields keep only digits; markup typed is shown as typed.
  field->contentType = InputField::ContentType::IntegerNumber;
  field->SetText("12ab3");
  EXPECT_EQ(field->text(), "123");
  EXPECT_FALSE(text->supportRichText);
}

TEST_F(WidgetsTest, ADropdownOpensItsOptionsAndPicksOne) {
  Image* box = MakeImage("Dropdown", canvas->transform(), {0, 200}, {400, 64});
  auto* captionRect = RectTransform::Create("Label", box->transform());
  captionRect->Stretch();
  Text* caption = captionRect->gameObject()->AddComponent<Text>();
  caption->raycastTarget = false;
  auto* dropdown = box->gameObject()->AddComponent<Dropdown>();
  dropdown->captionText = caption;
  dropdown->options = {"Easy", "Normal", "Hard"};
  dropdown->itemHeight = 50;
  dropdown->listPadding = 0;
  dropdown->listGap = 0;
  std::vector<int> heard;
  dropdown->onValueChanged.AddListener([&](int v) { heard.push_back(v); });
  Frames(1);
  EXPECT_EQ(caption->text, "Easy");

  Down(0, Screen({0, 200}));
  Up(0, Screen({0, 200}));
  ASSERT_TRUE(dropdown->IsExpanded());
  // The list hangs under the drop-down, as wide as it, one item per option.
  const Rect list = dropdown->list()->worldRect();
  const Rect own = box->rectTransform()->worldRect();
  EXPECT_NEAR(list.yMax(), own.yMin(), 0.01f);
  EXPECT_NEAR(list.width, own.width, 0.01f);
  EXPECT_NEAR(list.height, 150 * 2.0f / 3.0f, 0.01f);
  // Item 2 ("Hard") is the third row below the drop-down's lower edge at canvas y 168.
  Down(0, Screen({0, 168 - 125}));
  Up(0, Screen({0, 168 - 125}));
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(caption->text, "Hard");
  EXPECT_EQ(heard, (std::vector<int>{2}));

  // A click beside the open list closes it and reaches nothing else.
  int behind = 0;
  MakeButton("Behind", canvas->transform(), {700, -300}, {200, 200}, &behind)->transform()->SetAsFirstSibling();
  Down(0, Screen({0, 200}));
  Up(0, Screen({0, 200}));
  ASSERT_TRUE(dropdown->IsExpanded());
  Down(0, Screen({700, -300}));
  Up(0, Screen({700, -300}));
  Frames(1);
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(behind, 0);
  EXPECT_EQ(dropdown->value(), 2);
}

TEST_F(WidgetsTest, ADropdownNearTheBottomOpensUpwards) {
  Image* box = MakeImage("Dropdown", canvas->transform(), {0, -500}, {300, 60});
  auto* dropdown = box->gameObject()->AddComponent<Dropdown>();
  dropdown->options = {"A", "B", "C", "D"};
  Frames(1);
  dropdown->Show();
  ASSERT_TRUE(dropdown->IsExpanded());
  EXPECT_GT(dropdown->list()->worldRect().yMin(), box->rectTransform()->worldRect().yMax() - 0.01f);
}

}  // namespace

namespace {

TEST_F(WidgetsTest, ALongOptionListScrollsInsideItsViewport) {
  Image* box = MakeImage("Dropdown", canvas->transform(), {0, 300}, {300, 60});
  auto* dropdown = box->gameObject()->AddComponent<Dropdown>();
  for (int i = 0; i < 30; ++i) dropdown->options.push_back("Level " + std::to_string(i + 1));
  dropdown->maxListHeight = 300;
  Frames(1);
  dropdown->Show();
  ASSERT_TRUE(dropdown->IsExpanded());
  EXPECT_NEAR(dropdown->list()->rect().height, 300, 0.01f);
  auto* viewport = dropdown->list()->Find("Viewport");
  ASSERT_NE(viewport, nullptr);
  EXPECT_NE(viewport->gameObject()->GetComponent<ScrollRect>(), nullptr);
  EXPECT_NE(viewport->gameObject()->GetComponent<RectMask2D>(), nullptr);
  EXPECT_EQ(dropdown->list()->gameObject()->GetComponent<RectMask2D>(), nullptr) << "the list's shadow is not clipped";
  // Items below the viewport cannot be picked until scrolled into view.
  const Rect view = dynamic_cast<RectTransform*>(viewport)->worldRect();
  auto hits = UIEventSystem::Get().RaycastAll({view.center().x, view.yMin() - 40});
  for (const auto& hit : hits) EXPECT_EQ(hit.gameObject->name().find("Item"), std::string::npos);
}

}  // namespace
