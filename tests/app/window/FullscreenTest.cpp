// --fullscreen fills the whole screen: the HUD sits in the screen's own corners.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/EngineFixture.h"

namespace {

const std::filesystem::path kGame = std::filesystem::path(TUMBLEROAD_BUILD_DIR) / "app/tumbleroad";

class FullscreenTest : public TestSupport::EngineTest {};

TEST_F(FullscreenTest, TheHudReachesTheScreensCorners) {
  const auto shot = scratch() / "full.png";
  // A real X server (Xvfb) larger than the window asked for.
  const std::string command = "SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1920x1080x24' " + kGame.string() +
                              " --fullscreen --windowed 1280 720 --frames 10 --scene TestTrack --data-dir " +
                              (scratch() / "data").string() + " --screenshot " + shot.string() + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  SDL_Surface* loaded = IMG_Load(shot.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->w, 1920);
  EXPECT_EQ(image->h, 1080);
  auto pixel = [&](int x, int y) {
    const auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
    const Uint8* p = row + x * 4;
    return SDL_Color{p[0], p[1], p[2], p[3]};
  };
  // The exit button (dark, top right) and the brake pedal (red, bottom left) are where the
  // screen's corners are, not where a 1280 x 720 window's would be.
  const SDL_Color exit = pixel(image->w - 60, 40);
  EXPECT_GT(exit.b, exit.r) << "the exit button's navy at the top right";
  EXPECT_GT(exit.r + exit.g + exit.b, 30) << "drawn, not left black";
  const SDL_Color middle = pixel(image->w / 2, image->h / 3);
  EXPECT_GT(middle.r + middle.g + middle.b, 200) << "the world fills the screen";
  const SDL_Color brake = pixel(120, image->h - 130);
  EXPECT_GT(brake.r, 150);
  EXPECT_LT(brake.g, 120) << "the brake pedal at the bottom left";
  SDL_FreeSurface(image);
}

}  // namespace
