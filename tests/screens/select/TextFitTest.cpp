// Every label on the menu screens fits its box at both window sizes: no word is broken
// between letters, no line is cut off, and a one-line label does not spill out of its box.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIEventSystem.h"
#include "screens/SelectCarUpgradePanel.h"
#include "screens/UIPanel_Adventure.h"
#include "screens/UIPanel_SelectCar.h"
#include "screens/UIPanel_Seting.h"
#include "screens/UPanel_SelectLv.h"
#include "screens/select/SelectFixture.h"

using namespace GameCode;

namespace {

// Walks up from the label and puts each parent's name in front, giving a path such as
// /Root/Panel/Label; null gives an empty string. The path also serves as the key for noting a
// misfit once.
std::string PathOf(const Engine::Transform* t) {
  std::string path;
  for (; t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
  return path;
}

// What is wrong with how `text` fits its box now, or "" when it fits.
std::string Misfit(Engine::Text& text) {
  // Markup takes no room on screen, so it is removed before measuring: "<color=red>5</color>"
  // counts as "5".
  const std::string plain = Engine::RichText::Strip(text.text.value());
  if (plain.find_first_not_of(" \n") == std::string::npos) return "";
  const float scale = text.canvasScale();
  const Engine::Vector2 box = text.rectTransform()->size() * scale;
  // Words are measured at the whole pixel size they have on screen: size 20 at a scale of 0.667 is
  // 13.3 and is measured at 13. The lower limit keeps a tiny label from asking for size 0.
  const int pixels = std::max(1, static_cast<int>(std::lround(text.effectiveFontSize() * scale)));
  if (text.horizontalOverflow == Engine::Text::HorizontalWrapMode::Wrap) {
    std::istringstream words(plain);
    for (std::string word; words >> word;) {
      const int width = Engine::TextLayout::Measure(text.fontStyle, pixels, word);
      // The 0.01 absorbs float error and one more pixel is allowed for rounding: a box of 99.995
      // floors to 100, so a word of 101 px passes and one of 102 fails.
      if (width > std::floor(box.x + 0.01f) + 1)
        return "\"" + word + "\" is " + std::to_string(width) + " px in a box " + std::to_string(box.x) +
               " px wide: it breaks between letters";
    }
  } else if (text.currentLayout().width() > box.x + 2) {
    // A label that does not wrap is judged by its whole laid-out width, with 2 px of tolerance.
    return "its line is " + std::to_string(text.currentLayout().width()) + " px in a box " +
           std::to_string(box.x) + " px wide";
  }
  // Lines are lost only when the label truncates, so other overflow modes are not checked for
  // height.
  if (text.verticalOverflow == Engine::Text::VerticalWrapMode::Truncate &&
      text.shownLineCount() < text.currentLayout().lineCount())
    return "shows " + std::to_string(text.shownLineCount()) + " of its " +
           std::to_string(text.currentLayout().lineCount()) + " lines";
  return "";
}

class TextFitTest : public SelectTests::SelectTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // Looks at every label shown now; each misfit is noted once.
  void CheckShownTexts(const std::string& screen) {
    // The frames let a newly opened screen settle, and the canvas update then brings its boxes up
    // to date before they are measured.
    Frames(2);
    Engine::UIEventSystem::Get().UpdateCanvases();
    for (Engine::Text* text : ui()->gameObject()->GetComponentsInChildren<Engine::Text>()) {
      if (!text->enabled()) continue;
      // The skip returns from this helper only; the test goes on to its next screen.
      if (!text->currentLayout().measuredWithFont()) GTEST_SKIP() << "no font file to measure with";
      const std::string what = Misfit(*text);
      if (what.empty()) continue;
      const std::string path = PathOf(text->transform());
      // The insert succeeds only the first time a path is seen, so a label visible behind several
      // screens is reported once. The failure does not stop the loop, so one run lists the other
      // misfits as well.
      if (seen_.insert(path).second) ADD_FAILURE() << screen << ": " << path << " \"" << text->text << "\": " << what;
    }
  }

 private:
  std::set<std::string> seen_;
};

TEST_P(TextFitTest, EveryMenuLabelFitsItsBox) {
  const auto [w, h] = GetParam();
  // The size is set before the start, so the screens are built for it from the outset.
  Engine::UIEventSystem::Get().SetScreenSizeOverride({static_cast<float>(w), static_cast<float>(h)});
  // With 30 levels and 23 in the save, the list has rows on both sides of the unlock point.
  WithLevels(30);
  StartAtMenu(R"({"IsShowMainGuid": false, "IsShowUpGradeGuid": false, "UnLockLevel": 23, "GoldCount": 123456,
                  "DiamondCount": 9876})");
  CheckShownTexts("main menu");

  menu()->Btn_Zhangjie()->Press();
  CheckShownTexts("adventure hub");
  // Each screen is closed before the next one opens, so its labels are not reported under the
  // wrong screen name.
  ui()->ClosePanel<UIPanel_Adventure>();

  for (E_LevelMode mode : {E_LevelMode::Default, E_LevelMode::Endless}) {
    ui()->GetPanel<UPanel_SelectLv>()->LevelMode = mode;
    ui()->OpenPanel<UPanel_SelectLv>();
    CheckShownTexts(mode == E_LevelMode::Endless ? "endless roads" : "level list");
    ui()->ClosePanel<UPanel_SelectLv>();
  }

  menu()->Btn_Car()->Press();
  CheckShownTexts("garage");
  auto* garage = ui()->GetPanel<UIPanel_SelectCar>();
  garage->Btn_Next()->Press();
  CheckShownTexts("garage, a locked car");
  // Steps back from the locked car before the part buttons are pressed.
  garage->Btn_Rev()->Press();
  for (UpgradeType part : {UpgradeType::Engine, UpgradeType::Body, UpgradeType::Hang, UpgradeType::Turbine}) {
    garage->PartButton(part)->Press();
    CheckShownTexts("upgrade sheet");
    garage->UpgradePanel()->Btn_Close->Press();
  }
  ui()->ClosePanel<UIPanel_SelectCar>();

  menu()->Btn_Set()->Press();
  CheckShownTexts("settings");
  ui()->ClosePanel<UIPanel_Seting>();

  GameCore::UIMsg::ShowToast("Unlocked after completing all levels in Chapter <color=red>5</color>");
  CheckShownTexts("toast");
}

INSTANTIATE_TEST_SUITE_P(Windows, TextFitTest, ::testing::Values(std::pair{1280, 720}, std::pair{1024, 768}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                           // Names the runs 1280x720 and 1024x768; gtest accepts only letters,
                           // digits and underscores here.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
