// Figures of the UI toolkit: a frame that lays out and draws 200 widgets, against an
// empty frame, with the null renderer and with SDL's software renderer. Each frame kind
// is timed over many frames of a fresh screen (after 30 to settle); the kinds take turns
// over five rounds and each figure is the median of its rounds. Besides the frame laid
// out again every frame: the same screen at rest (nothing written, so the UI sends its
// last batches again), and the screen at rest but for one gauge that fills each frame
// (one mesh made again and written over its old vertices).
#include <algorithm>
#include <memory>
#include <vector>

#include "bench/Bench.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

namespace {

// A canvas with a grid of `count` widgets: panels, buttons with labels, filled gauges.
// `gauge`, when given, is the last gauge made.
Engine::RectTransform* BuildWidgets(int count, Engine::Image** gauge = nullptr) {
  auto* canvas = Engine::RectTransform::Create("Canvas");
  canvas->gameObject()->AddComponent<Engine::CanvasScaler>();
  canvas->gameObject()->AddComponent<Engine::Canvas>();
  auto* grid = Engine::RectTransform::Create("Grid", canvas);
  grid->Stretch();
  auto* layout = grid->gameObject()->AddComponent<Engine::GridLayoutGroup>();
  layout->cellSize = {90, 50};
  layout->spacing = {4, 4};
  int made = 0;
  for (int i = 0; made < count; ++i) {
    auto* cell = Engine::RectTransform::Create("Cell" + std::to_string(i), grid);
    auto* image = cell->gameObject()->AddComponent<Engine::Image>();
    image->color = Engine::Color(0.2f, 0.4f + 0.002f * i, 0.8f, 1);
    ++made;
    if (i % 3 == 0) {
      cell->gameObject()->AddComponent<Engine::Button>();
      auto* label = Engine::RectTransform::Create("Label", cell);
      label->Stretch();
      label->gameObject()->AddComponent<Engine::Text>()->text = "Btn " + std::to_string(i);
      ++made;
    } else if (i % 3 == 1) {
      image->type = Engine::Image::Type::Filled;
      image->fillAmount = 0.3f + 0.01f * (i % 50);
      if (gauge) *gauge = image;
    }
  }
  return grid;
}

// Rebuilt: the layout is made again every frame, as a screen does while it animates.
// Static: nothing changes from frame to frame. OneGauge: static but for one gauge's fill.
enum class Kind { Rebuilt, Static, OneGauge };

double FrameSeconds(Engine::Renderer& renderer, bool withWidgets, Kind kind = Kind::Rebuilt) {
  Engine::Runtime::Reset();
  Engine::Runtime::Get().SetRenderer(&renderer);
  Engine::Runtime::Get().GetSubsystem<Engine::UIEventSystem>();
  // The empty frame has the canvas and its grid, with nothing in it.
  Engine::Image* gauge = nullptr;
  Engine::RectTransform* grid = BuildWidgets(withWidgets ? 200 : 0, &gauge);
  int frames = 0;
  auto frame = [&] {
    renderer.Clear(Engine::Color(0, 0, 0, 1));
    if (kind == Kind::Rebuilt) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    if (kind == Kind::OneGauge && gauge) gauge->fillAmount = static_cast<float>(++frames % 100) / 100;
    Engine::Tick(1.0f / 60.0f);
  };
  for (int i = 0; i < 30; ++i) frame();
  double seconds = Bench::SecondsPerCall(frame, 0.1);
  Engine::Runtime::Get().SetRenderer(nullptr);
  Engine::Runtime::Reset();
  return seconds;
}

struct Figures {
  double full = 0, empty = 0, still = 0, oneGauge = 0;
};

// The three kinds of frame take turns, five rounds of each, so that a machine busy for a
// while weighs on all of them alike; the median of each.
Figures Measure(Engine::Renderer& renderer) {
  std::vector<double> full, empty, still, oneGauge;
  for (int round = 0; round < 5; ++round) {
    full.push_back(FrameSeconds(renderer, true));
    empty.push_back(FrameSeconds(renderer, false));
    still.push_back(FrameSeconds(renderer, true, Kind::Static));
    oneGauge.push_back(FrameSeconds(renderer, true, Kind::OneGauge));
  }
  auto median = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  return {median(full), median(empty), median(still), median(oneGauge)};
}

const Figures& NullFigures() {
  static Figures f = [] {
    Engine::NullRenderer renderer(1280, 720);
    return Measure(renderer);
  }();
  return f;
}

const Figures& SdlFigures() {
  static Figures f = [] {
    std::string error;
    auto renderer = Engine::SdlRenderer::Offscreen(1280, 720, &error);
    return renderer ? Measure(*renderer) : Figures{-1, 1, -1, -1};
  }();
  return f;
}

Bench::Register nullRatio(30, "ui_200_widgets_null_vs_empty", [] { return NullFigures().full / NullFigures().empty; });
Bench::Register sdlRatio(31, "ui_200_widgets_sdl_vs_empty", [] { return SdlFigures().full / SdlFigures().empty; });
// The frame times behind the ratios, for reading them.
Bench::Register nullUs(32, "ui_200_widgets_null_frame_us", [] { return NullFigures().full * 1e6; });
Bench::Register sdlUs(33, "ui_200_widgets_sdl_frame_us", [] { return SdlFigures().full * 1e6; });
// The same screen with nothing changing, against the one laid out every frame.
Bench::Register staticUs(34, "ui_200_widgets_static_null_frame_us", [] { return NullFigures().still * 1e6; });
Bench::Register staticRatio(35, "ui_200_widgets_static_vs_rebuilt", [] { return NullFigures().still / NullFigures().full; });
// The screen at rest but for one gauge, against the same screen wholly at rest: what one
// changed graphic costs.
Bench::Register gaugeUs(36, "ui_200_widgets_one_gauge_null_frame_us", [] { return NullFigures().oneGauge * 1e6; });
Bench::Register gaugeRatio(37, "ui_200_widgets_one_gauge_vs_static",
                           [] { return NullFigures().oneGauge / NullFigures().still; });

}  // namespace
