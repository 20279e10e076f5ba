/*
 * Lets UI tests build a canvas in code, feed it pointer input and look at what gets drawn, without
 * a real window. UiTest installs a NullRenderer of the wanted size in the runtime; a test that
 * cares about the drawing swaps in a RecordingRenderer, runs frames and then queries the recorded
 * calls. Input helpers queue one event and run one frame, so a gesture plays out as a row of
 * separate frames. Renderers are handed to the runtime as plain pointers, so their owners must
 * outlive that use.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace UiTestSupport {

// Remembers every triangle it is asked to draw, in window pixels.
class RecordingRenderer final : public Engine::Renderer {
 public:
  // One draw call, with its own copies of the vertices and indices, since spans only view the
  // caller's memory, and the clip that was set at that moment.
  struct Call {
    Engine::TextureId texture;
    std::vector<Engine::RenderVertex> vertices;
    std::vector<int> indices;
    std::optional<Engine::Rect> clip;
  };
  RecordingRenderer(int w, int h) : w_(w), h_(h) {}
  int width() const override { return w_; }
  int height() const override { return h_; }
  // Drops the recorded draws, so `calls` holds what came after the latest Clear. `sizes` and
  // `destroyed` keep counting across frames.
  void Clear(Engine::Color) override {
    calls.clear();
  }
  void DrawTriangles(Engine::TextureId texture, std::span<const Engine::RenderVertex> vertices,
                     std::span<const int> indices) override {
    calls.push_back({texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}, clip_});
  }
  // The id is the number of textures created so far: the first is 1, leaving 0 for untextured
  // draws, and the size of texture id is sizes[id - 1]. Ids are not reused after DestroyTexture,
  // as `sizes` never shrinks. The pixels are not kept.
  Engine::TextureId CreateTexture(int w, int h, const std::uint32_t*) override {
    sizes.push_back({static_cast<float>(w), static_cast<float>(h)});
    return static_cast<Engine::TextureId>(sizes.size());
  }
  void DestroyTexture(Engine::TextureId) override { ++destroyed; }
  void SetClip(std::optional<Engine::Rect> clip) override { clip_ = clip; }
  void Present() override {}
  bool SaveScreenshot(const std::string&, std::string*) override { return false; }
  int drawCalls() const override { return static_cast<int>(calls.size()); }

  // Bounds of every vertex drawn with this texture (0: untextured).
  Engine::Rect Bounds(Engine::TextureId texture) const {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& c : calls) {
      if (c.texture != texture) continue;
      for (int i : c.indices) {
        const auto& p = c.vertices[static_cast<size_t>(i)].position;
        // The first vertex seeds the box. Starting from zeros would stretch a quad at 600..700 to
        // 0..700. If nothing was drawn with the texture, the result is an empty rect at the
        // origin.
        if (!any) {
          x0 = x1 = p.x;
          y0 = y1 = p.y;
          any = true;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
      }
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // Area covered by the triangles drawn with this texture.
  float Area(Engine::TextureId texture) const {
    float area = 0;
    for (const auto& c : calls) {
      if (c.texture != texture) continue;
      for (size_t i = 0; i + 2 < c.indices.size(); i += 3) {
        auto a = c.vertices[static_cast<size_t>(c.indices[i])].position;
        auto b = c.vertices[static_cast<size_t>(c.indices[i + 1])].position;
        auto d = c.vertices[static_cast<size_t>(c.indices[i + 2])].position;
        // Half the cross product of two edges: (0,0), (10,0), (0,4) give 40 / 2 = 20. The absolute
        // value makes the winding irrelevant. Overlapping triangles count twice, and the clip is
        // not applied.
        area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
      }
    }
    return area;
  }

  std::vector<Call> calls;
  std::vector<Engine::Vector2> sizes;
  int destroyed = 0;

 private:
  int w_, h_;
  std::optional<Engine::Rect> clip_;
};

// A runtime with a window-sized null renderer and helpers to build UI in code.
class UiTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetScreen(1280, 720);
  }
  void TearDown() override {
    // The base class shuts down first, while the renderer the runtime may still point to is alive.
    EngineTest::TearDown();
    renderer_.reset();
  }

  void SetScreen(int w, int h) {
    renderer_ = std::make_unique<Engine::NullRenderer>(w, h);
    Engine::Runtime::Get().SetRenderer(renderer_.get());
  }
  // Takes no ownership: the caller keeps `r` alive until another renderer, or null, is set.
  void UseRenderer(Engine::Renderer* r) { Engine::Runtime::Get().SetRenderer(r); }

  // A root canvas with the default scaler (1920x1080 reference).
  static Engine::Canvas* MakeCanvas(const std::string& name = "Canvas") {
    auto* rt = Engine::RectTransform::Create(name);
    rt->gameObject()->AddComponent<Engine::CanvasScaler>();
    return rt->gameObject()->AddComponent<Engine::Canvas>();
  }
  static Engine::RectTransform* MakeRect(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchoredPosition,
                                         Engine::Vector2 size, Engine::Vector2 anchor = {0.5f, 0.5f}) {
    auto* rt = Engine::RectTransform::Create(name, parent);
    // Both anchors share one point, so the size delta is the rect's full size whatever the
    // parent's, and the position is counted from that point.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(anchoredPosition);
    return rt;
  }
  static Engine::Image* MakeImage(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchoredPosition,
                                  Engine::Vector2 size) {
    return MakeRect(name, parent, anchoredPosition, size)->gameObject()->AddComponent<Engine::Image>();
  }
  // A button with its own image as target graphic; clicks are counted in `clicks`.
  static Engine::Button* MakeButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchoredPosition,
                                    Engine::Vector2 size, int* clicks = nullptr) {
    Engine::Image* image = MakeImage(name, parent, anchoredPosition, size);
    auto* button = image->gameObject()->AddComponent<Engine::Button>();
    // The listener keeps the pointer, so the counter must live as long as the button can be
    // clicked.
    if (clicks) button->onClick.AddListener([clicks] { ++*clicks; });
    return button;
  }
  // Window pixels of a canvas point for the 1280x720 test window (scale 2/3, centred).
  static Engine::Vector2 Screen(Engine::Vector2 canvasPoint) {
    // For example, (300, -150) becomes (840, 260). Y grows upwards in both spaces, so nothing is
    // flipped.
    return {640 + canvasPoint.x * (2.0f / 3.0f), 360 + canvasPoint.y * (2.0f / 3.0f)};
  }

  // Runs a frame after queueing, so a Down followed by an Up is handled in two frames. The id
  // tells fingers apart.
  static void Down(int id, Engine::Vector2 p) {
    Engine::Input::QueuePointerDown(id, p);
    Frames(1);
  }
  static void Move(int id, Engine::Vector2 p) {
    Engine::Input::QueuePointerMove(id, p);
    Frames(1);
  }
  static void Up(int id, Engine::Vector2 p) {
    Engine::Input::QueuePointerUp(id, p);
    Frames(1);
  }

  std::unique_ptr<Engine::NullRenderer> renderer_;
};

}  // namespace UiTestSupport
