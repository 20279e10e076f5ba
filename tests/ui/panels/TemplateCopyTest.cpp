// A copy of a hidden template (a list's card, a HUD icon) is drawn once it is switched on,
// however the template came to be hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ObjectBuilder.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "support/ParamNames.h"

using namespace Engine;
using UiTestSupport::RecordingRenderer;

namespace {

// A 300x150 card with a 100x50 badge of vector art inside it, as the file of a template holds it.
nlohmann::json CardFile(bool rootActive, bool badgeActive) {
  auto file = nlohmann::json::parse(R"({
    "name": "Card", "layer": "UI",
    "transform": {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                  "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [300, 150]},
    "components": [{"type": "Engine.Image", "color": "#FFFFFF"}],
    "children": [{
      "name": "Badge", "layer": "UI",
      "transform": {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                    "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [100, 50]},
      "components": [{"type": "Engine.Image", "color": "#FF0000", "sprite": "Sprites/UI/Lock"}],
      "children": []
    }]
  })");
  file["active"] = rootActive;
  file["children"][0]["active"] = badgeActive;
  return file;
}

struct CopyCase {
  const char* name;
  // Makes the hidden original under `canvas` (or as a template) and returns it.
  GameObject* (*makeOriginal)(Transform* canvas);
};

// The window pixels the card and its badge cover (the canvas draws at 2/3 in 1280x720).
constexpr float kCard = 300 * 150 * 4.0f / 9;
constexpr float kBadge = 100 * 50 * 4.0f / 9;

const CopyCase kCases[] = {
    {"a card drawn once, then hidden",
     [](Transform* canvas) {
       GameObject* card = ObjectBuilder::Build(CardFile(true, false), canvas->gameObject()->scene(), canvas, "card")[0];
       Engine::Tick(1.0f / 60);
       card->SetActive(false);
       return card;
     }},
    {"a card hidden in its file",
     [](Transform* canvas) {
       return ObjectBuilder::Build(CardFile(false, false), canvas->gameObject()->scene(), canvas, "card")[0];
     }},
    {"a hidden template",
     [](Transform*) { return ObjectBuilder::BuildTemplate(CardFile(false, false), "card"); }},
    {"a hidden template with its badge on",
     [](Transform*) { return ObjectBuilder::BuildTemplate(CardFile(false, true), "card"); }},
};

class TemplateCopyTest : public UiTestSupport::UiTest, public ::testing::WithParamInterface<CopyCase> {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    UseRenderer(&recorder);
  }
  void TearDown() override {
    UiTest::TearDown();
    UseRenderer(nullptr);
  }
  float DrawnArea() {
    recorder.Clear(Color::black());
    Frames(1);
    // Area() sums every call of a texture: each texture counts once.
    std::vector<TextureId> seen;
    float area = 0;
    for (const auto& call : recorder.calls) {
      if (std::find(seen.begin(), seen.end(), call.texture) != seen.end()) continue;
      seen.push_back(call.texture);
      area += recorder.Area(call.texture);
    }
    return area;
  }
  RecordingRenderer recorder{1280, 720};
};

TEST_P(TemplateCopyTest, TheCopyIsDrawnOnceSwitchedOn) {
  Canvas* canvas = MakeCanvas();
  GameObject* original = GetParam().makeOriginal(canvas->transform());
  ASSERT_NE(original, nullptr);
  const float before = DrawnArea();

  GameObject* copy = Instantiate(*original, canvas->transform());
  ASSERT_FALSE(copy->activeSelf());
  EXPECT_NEAR(DrawnArea(), before, 1.0f) << "hidden, the copy draws nothing";
  copy->SetActive(true);
  const bool badgeOn = copy->FindChild("Badge")->activeSelf();
  EXPECT_NEAR(DrawnArea() - before, kCard + (badgeOn ? kBadge : 0), 2.0f);

  // Its badge switched on later shows too.
  copy->FindChild("Badge")->SetActive(true);
  EXPECT_NEAR(DrawnArea() - before, kCard + kBadge, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplateCopyTest, ::testing::ValuesIn(kCases),
                         TestSupport::NamedBy([](const CopyCase& c) { return c.name; }));

}  // namespace
