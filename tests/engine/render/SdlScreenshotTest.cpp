/*
 * Renders offscreen through SDL, saves a PNG, loads it back with SDL_image and compares chosen
 * pixels with the expected colours. The first test goes the whole way from scene objects through
 * the camera and a frame of the runtime; the second hands a textured quad straight to the
 * renderer.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/GroundShape.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"
#include "tests/engine/render/MainCamera.h"

using namespace Engine;

namespace {

using SdlScreenshotTest = TestSupport::EngineTest;

// Colour channels from 0 to 255; alpha is left out.
struct Pixel {
  int r, g, b;
};

// Draws a frame into an offscreen SDL surface (no video driver needed) and reads the
// screenshot back as a player would see it.
TEST_F(SdlScreenshotTest, ARedSpriteOnABlueBackgroundShowsWhereTheCameraPutsIt) {
  std::string error;
  auto renderer = SdlRenderer::Offscreen(320, 180, &error);
  ASSERT_TRUE(renderer) << error;
  // The runtime gets a plain pointer while this test owns the renderer, so the pointer is cleared
  // at the end, before the owner goes out of scope.
  Runtime::Get().SetRenderer(renderer.get());

  // 20 pixels per unit; the view is x 2..18, y -4.5..4.5
  auto* camera = TestSupport::MakeMainCamera({10, 0, -10}, 4.5f);
  camera->backgroundColor = Color(0, 0, 1, 1);

  auto sprite = Sprite::FromShapes({2, 2}, {VectorShape::Filled(VectorPath().AddCircle({1, 1}, 1), Color::red())});
  auto* sr = GameObject::Create("Ball")->AddComponent<SpriteRenderer>();
  sr->sprite = sprite.get();
  // Four units right of the camera is 160 + 4 * 20 = 240, and two units up is 90 - 2 * 20 = 50, as
  // pixel rows count downwards.
  sr->transform()->SetPosition({14, 2, 0});  // pixel centre (240, 50)

  auto* ground = GameObject::Create("Ground")->AddComponent<GroundShape>();
  ground->SetPoints({{0, -2}, {20, -2}});
  // The ground reaches down to y = -7, past the view's lower edge at -4.5, so the fill runs to the
  // bottom of the picture.
  ground->depth = 5;
  // Half a unit is 10 pixels, so the band covers about rows 130 to 140.
  ground->edgeWidth = 0.5f;
  ground->fillColor = ground->fillColorBottom = Color(0.5f, 0.25f, 0, 1);
  ground->edgeColor = Color::green();

  Frames(1);
  const auto file = scratch() / "shot.png";
  ASSERT_TRUE(renderer->SaveScreenshot(file.string(), &error)) << error;
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // RGBA32 puts the bytes in memory as R, G, B, A on any platform, which the reader below depends
  // on. The conversion makes a new surface, so the loaded one can be freed at once.
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  auto at = [&](int x, int y) {
    // Rows are stepped by the pitch, since a surface may pad its rows beyond width * 4 bytes.
    auto* row = static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch;
    return Pixel{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
  };
  // The slack covers rounding: a channel of 0.25 is 63.75 and is compared with 64.
  auto is = [](Pixel p, int r, int g, int b) { return std::abs(p.r - r) < 8 && std::abs(p.g - g) < 8 && std::abs(p.b - b) < 8; };

  EXPECT_TRUE(is(at(240, 50), 255, 0, 0)) << "the ball's centre";
  EXPECT_TRUE(is(at(240, 33), 255, 0, 0)) << "inside the ball near its top";
  // The ball's radius is 20 pixels. This point is 18 left and 18 up, about 25.5 from the centre,
  // so it is outside the circle but within its square.
  EXPECT_TRUE(is(at(222, 32), 0, 0, 255)) << "the corner of the ball's square stays clear";
  EXPECT_TRUE(is(at(20, 20), 0, 0, 255)) << "sky";
  EXPECT_TRUE(is(at(160, 134), 0, 255, 0)) << "the grass band just under the line at y = -2 (pixel 130)";
  EXPECT_TRUE(is(at(160, 170), 128, 64, 0)) << "the ground's fill";
  // Somewhere on the way out from the centre, the rim blends red into blue: no hard step.
  int blended = 0;
  // Walks up and left along the diagonal. The rim is crossed after about 20 / 1.414 = 14 steps, so
  // 20 steps go well past it.
  for (int i = 0; i <= 20; ++i) {
    Pixel p = at(240 - i, 50 - i);
    blended += p.r > 40 && p.b > 40;
  }
  EXPECT_GE(blended, 1);
  SDL_FreeSurface(shot);
  Runtime::Get().SetRenderer(nullptr);
}

// A textured picture a whole screen in size (a menu backdrop) drawn offscreen crashed inside
// SDL's software rasteriser; it must draw, with the picture's colours where they belong.
TEST_F(SdlScreenshotTest, AScreenSizedTexturedQuadDrawsOffscreen) {
  std::string error;
  auto renderer = SdlRenderer::Offscreen(1280, 720, &error);
  ASSERT_TRUE(renderer) << error;
  // Left half red, right half green.
  const int tw = 1262, th = 646;
  std::vector<std::uint32_t> rgba(static_cast<size_t>(tw) * th);
  // Red sits in the low byte and alpha in the high one, so 0xff0000ff is opaque red.
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) rgba[static_cast<size_t>(y) * tw + x] = x < tw / 2 ? 0xff0000ffu : 0xff00ff00u;
  const TextureId texture = renderer->CreateTexture(tw, th, rgba.data());
  ASSERT_NE(texture, 0u);
  const Color white(1, 1, 1, 1);
  // Output y grows downwards and v = 0 is the picture's top row, so the bottom corners at y = 720
  // take v = 1. The two triangles share the diagonal from corner 0 to corner 2.
  const RenderVertex quad[] = {{{0, 720}, white, {0, 1}}, {{0, 0}, white, {0, 0}}, {{1280, 0}, white, {1, 0}},
                               {{1280, 720}, white, {1, 1}}};
  const int indices[] = {0, 1, 2, 0, 2, 3};
  renderer->Clear(Color(0, 0, 1, 1));
  renderer->DrawTriangles(texture, quad, indices);
  const auto file = scratch() / "quad.png";
  ASSERT_TRUE(renderer->SaveScreenshot(file.string(), &error)) << error;
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  auto at = [&](int x, int y) {
    auto* row = static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch;
    return Pixel{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
  };
  // The colours meet at output x = 640. Column 600 falls on picture column 600 * 1262 / 1280 =
  // 591, left of the change at 631, while 680 falls on 670, right of it.
  for (auto [x, y] : {std::pair{5, 5}, {600, 360}, {5, 714}})
    EXPECT_GT(at(x, y).r, 240) << x << "," << y << " is red";
  for (auto [x, y] : {std::pair{1274, 5}, {680, 360}, {1274, 714}})
    EXPECT_GT(at(x, y).g, 240) << x << "," << y << " is green";
  SDL_FreeSurface(shot);
}

}  // namespace
