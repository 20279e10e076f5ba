// Renders a UI scene offscreen and saves it as a PNG, to look at the toolkit:
//   ui_gallery_screenshot OUT.png [WIDTH HEIGHT] [SCENE]
// The scene defaults to Scenes/UIGallery; no window or video driver is needed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"

int main(int argc, char** argv) {
  using namespace Engine;
  const std::string out = argc > 1 ? argv[1] : "ui_gallery.png";
  const int width = argc > 3 ? std::atoi(argv[2]) : 1280;
  const int height = argc > 3 ? std::atoi(argv[3]) : 720;
  const std::string scene = argc > 4 ? argv[4] : "Scenes/UIGallery";
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    std::fprintf(stderr, "bad size %dx%d\n", width, height);
    return 2;
  }
  Resources::SetRoot(Resources::DefaultRoot(argv[0]));
  std::string error;
  auto renderer = SdlRenderer::Offscreen(width, height, &error);
  if (!renderer) {
    std::fprintf(stderr, "no offscreen renderer: %s\n", error.c_str());
    return 1;
  }
  Runtime::Get().SetRenderer(renderer.get());
  const nlohmann::json* file = Resources::LoadJson(scene);
  if (!file) {
    std::fprintf(stderr, "no scene %s\n", scene.c_str());
    return 1;
  }
  ObjectBuilder::Build(*file, SceneManager::SceneForNewObjects(), nullptr, scene);
  for (int i = 0; i < 3; ++i) {
    renderer->Clear(Color(0, 0, 0, 1));
    Runtime::Get().Tick(1.0f / 60.0f);
  }
  const bool ok = renderer->SaveScreenshot(out, &error);
  if (!ok) std::fprintf(stderr, "could not save %s: %s\n", out.c_str(), error.c_str());
  Runtime::Get().SetRenderer(nullptr);
  Runtime::Reset();
  return ok ? 0 : 1;
}
