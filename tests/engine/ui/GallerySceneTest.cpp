/*
 * Builds the UIGallery scene from its JSON file and tests it from two sides. One test works with
 * the objects: it checks the list, the group and the labels, then taps the button and the slider
 * at computed window positions. The other draws the scene off screen with the SDL renderer, saves
 * a screenshot, loads it again and compares single pixels with expected colours. Both run at
 * 1280x720, where one canvas unit of the 1920x1080 layout is 2/3 of a pixel, so positions from the
 * scene file are multiplied by that. Moving things in the scene means updating these positions.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/ObjectBuilder.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

using namespace Engine;
using UiTestSupport::UiTest;

namespace {

using GallerySceneTest = UiTest;

TEST_F(GallerySceneTest, TheGalleryBuildsCleanlyAndItsWidgetsWork) {
  TestSupport::LogCapture log;
  const nlohmann::json* file = Resources::LoadJson("Scenes/UIGallery");
  ASSERT_NE(file, nullptr);
  auto roots = ObjectBuilder::Build(*file, SceneManager::SceneForNewObjects(), nullptr, "Scenes/UIGallery");
  ASSERT_EQ(roots.size(), 1u);
  // Frames run before the log is checked, so complaints from layout and from filling the list are
  // caught along with those from building.
  Frames(2);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();

  GameObject* canvas = roots[0];
  auto* list = canvas->FindChild("Card_List/ScrollView")->GetComponent<ScrollList>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->itemCount(), 20);
  const auto visible = list->visibleIndices();
  ASSERT_FALSE(visible.empty());
  EXPECT_LT(visible.size(), 20u) << "only the rows in view exist";
  // Row 0 has a cell because the list starts at its top; the text shows that the cell was filled
  // with its own row's data.
  EXPECT_EQ(list->GetCell(0)->FindChild("Title")->GetComponent<Text>()->text, "Meadow Run");
  EXPECT_EQ(canvas->FindChild("Card_Group")->GetComponent<CanvasGroup>()->alpha, 0.5f);
  EXPECT_EQ(canvas->FindChild("Card_Controls/SliderLabel")->GetComponent<Text>()->text, "Volume  <b>70%</b>");

  // At 1280x720 the 1920x1080 layout is scaled by 2/3: the Play button's centre is
  // 80 + 32 + 120 = 232 from the left and 170 + 92 + 40 = 302 from the top.
  Text* status = canvas->FindChild("Status/Label")->GetComponent<Text>();
  // Pointer positions count y from the bottom, hence the subtraction from 720: the point is about
  // (154.7, 518.7).
  const Vector2 play{232 * 2.0f / 3.0f, 720 - 302 * 2.0f / 3.0f};
  Down(0, play);
  Up(0, play);
  EXPECT_EQ(status->text, "Primary button clicked");
  // A tap on the slider's track moves it and updates its read-out.
  auto* slider = canvas->FindChild("Card_Controls/Slider")->GetComponent<Slider>();
  // The world rect is already in window pixels, so it serves as a pointer position directly; only
  // the 16 canvas units of inset need scaling, to about 10.7 pixels.
  const Rect track = dynamic_cast<RectTransform*>(slider->transform())->worldRect();
  Down(1, {track.x + 16 * 2.0f / 3.0f, track.center().y});
  Up(1, {track.x + 16 * 2.0f / 3.0f, track.center().y});
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(canvas->FindChild("Card_Controls/SliderLabel")->GetComponent<Text>()->text, "Volume  <b>0%</b>");
}

// Reads back a saved screenshot's pixel (x right, y down) as RGB.
struct Rgb {
  // Channels are ints from 0 to 255, so differences can be taken without wrapping.
  int r, g, b;
};
// Expects a surface with 32 bits per pixel in ABGR8888 order, where red is the lowest byte, and a
// position inside it; neither is checked.
Rgb PixelAt(SDL_Surface* s, int x, int y) {
  // The pitch is the length of a row in bytes and may include padding, so the row is found by byte
  // steps before the pointer is read as pixels.
  const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
  const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
  return {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>((p >> 16) & 0xFF)};
}
// Compares one pixel with a hex colour, allowing 6 steps of 255 per channel for blending and
// rounding. Fractions of a pixel are cut off, so 201.33 reads row 201. A bad hex string ends this
// helper but not the test that called it.
void ExpectColour(SDL_Surface* s, float x, float y, const char* hex, const char* what) {
  Color want;
  ASSERT_TRUE(Color::FromHex(hex, want));
  const Rgb got = PixelAt(s, static_cast<int>(x), static_cast<int>(y));
  EXPECT_NEAR(got.r, want.R8(), 6) << what;
  EXPECT_NEAR(got.g, want.G8(), 6) << what;
  EXPECT_NEAR(got.b, want.B8(), 6) << what;
}

TEST_F(GallerySceneTest, TheGalleryDrawsThroughTheSdlRenderer) {
  std::string error;
  auto renderer = SdlRenderer::Offscreen(1280, 720, &error);
  ASSERT_NE(renderer, nullptr) << error;
  UseRenderer(renderer.get());
  ObjectBuilder::Build(*Resources::LoadJson("Scenes/UIGallery"), SceneManager::SceneForNewObjects(), nullptr,
                       "Scenes/UIGallery");
  Frames(1);
  // Clearing between the two frames leaves just the second one in the picture, over black; an area
  // the scene failed to paint would then show up as black.
  renderer->Clear(Color::black());
  Frames(1);
  const std::string file = (scratch() / "gallery.png").string();
  ASSERT_TRUE(renderer->SaveScreenshot(file, &error)) << error;
  // The fixture was given a bare pointer to a renderer owned by this test, so it is taken back
  // before the owner goes out of scope.
  UseRenderer(nullptr);
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // A loaded PNG may have another pixel layout, so it is converted to the one PixelAt reads.
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->w, 1280);
  // Canvas units times 2/3 are window pixels, y from the top.
  const float s = 2.0f / 3.0f;
  ExpectColour(shot, 5, 5, "#EEF2F7", "background");
  ExpectColour(shot, (80 + 32 + 20) * s, 302 * s, "#3B82F6", "the Play button, beside its label");
  ExpectColour(shot, 80 * s + 1, 170 * s + 1, "#EEF2F7", "a card's rounded-off corner");
  ExpectColour(shot, (80 + 12) * s, (170 + 40) * s, "#FFFFFF", "inside the card");
  // The 75 % gauge (from the top, clockwise) covers its right side; the top-left stays track.
  ExpectColour(shot, (1658 + 75 + 65) * s, (254 + 75) * s, "#F59E0B", "the filled part of the 75 % gauge");
  // 46 units left and 46 up is about 65 from the gauge's centre, the same distance as the filled
  // sample, so both points lie on the ring. Three quarters clockwise from the top end at the left,
  // which leaves the top-left quarter unfilled.
  ExpectColour(shot, (1658 + 75 - 46) * s, (254 + 75 - 46) * s, "#E2E8F0", "the unfilled part of the 75 % gauge");
  SDL_FreeSurface(shot);
}

}  // namespace
