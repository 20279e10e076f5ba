/*
 * Builds the sky as one triangle list in screen pixels and hands it to the view's batch. Draw
 * empties the two buffers the Add methods share, lays down the gradient, then appends the
 * material's features in list order, so later ones cover earlier ones. The Add methods append
 * without clearing and number their indices from the current vertex count. Angles become
 * horizontal positions on a panorama that wraps, so rotation slides the features while the
 * gradient stays put.
 */
#include "engine/render/Skybox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/WorldView.h"

namespace Engine {

REGISTER_COMPONENT(Skybox, "Engine.Skybox");

namespace {

constexpr float kPi = 3.14159265358979f;

// A small repeatable series, so the stars of a sky stay where they are.
float NextUnit(unsigned& state) {
  // The series relies on unsigned overflow wrapping. The top 24 bits, scaled by 2^-24, fit a float
  // exactly and stay below 1: state 0 steps to 1013904223 and returns about 0.236.
  state = state * 1664525u + 1013904223u;
  return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
}

Color Faded(Color c, float alphaScale) {
  c.a *= alphaScale;
  return c;
}

}  // namespace

Skybox::Skybox() {
  // Behind everything else in the world.
  sortingLayerName = "Background";
  sortingOrder = -30000;
}

Rect Skybox::bounds() const {
  // Always in view: it fills whatever the camera sees.
  constexpr float kFar = 1e7f;
  return material ? Rect{-kFar, -kFar, 2 * kFar, 2 * kFar} : Rect{};
}

float Skybox::PanoramaX(float angle, float rotation, float panoramaWidth) {
  if (panoramaWidth <= 0) return 0;
  // fmod keeps the sign of its first argument, hence the lift below. With a panorama of 1600,
  // angle 10 and rotation 100 give -400, which becomes 1200.
  float x = std::fmod((angle - rotation) / 360.0f * panoramaWidth, panoramaWidth);
  if (x < 0) x += panoramaWidth;
  return x;
}

// Uses one centre vertex and segments + 1 rim vertices; the last rim vertex repeats the first, so
// the indices need no wrap-around.
void Skybox::AddFan(Vector2 centre, float rx, float ry, Color inner, Color outer, int segments) {
  const int first = static_cast<int>(vertices_.size());
  vertices_.push_back({centre, inner, {}});
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    vertices_.push_back({{centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry}, outer, {}});
  }
  for (int i = 0; i < segments; ++i) indices_.insert(indices_.end(), {first, first + 1 + i, first + 2 + i});
}

void Skybox::AddGradient(float width, float height) {
  const Material& m = *material;
  // Rows at the ends and at every stop between, each a band of two triangles.
  std::vector<float> rows{0.0f, 1.0f};
  for (const Material::ColorStop& s : m.gradient)
    if (s.at > 0 && s.at < 1) rows.push_back(s.at);
  std::sort(rows.begin(), rows.end());
  const int first = static_cast<int>(vertices_.size());
  for (float at : rows) {
    const float y = height * (1 - at);  // pixels run down
    const Color c = m.GradientAt(at);
    vertices_.push_back({{0, y}, c, {}});
    vertices_.push_back({{width, y}, c, {}});
  }
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    // Row i owns vertices 2i (left) and 2i + 1 (right), so a + 2 and a + 3 belong to the next row
    // up.
    const int a = first + static_cast<int>(i * 2);
    indices_.insert(indices_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
}

void Skybox::AddFeature(const Material::SkyFeature& f, float width, float height, float panorama, float rotation) {
  const float size = f.size * height;
  // Every copy of a feature across the seam of the panorama that can reach the view.
  auto eachCopy = [&](float angle, float reach, auto&& draw) {
    // x lies in [0, panorama) and the panorama is at least as wide as the view, so copies one turn
    // away cover the seam. In an 800 pixel view with a 1600 panorama, a feature at 1590 reaching
    // 50 shows through its copy at -10.
    const float x = PanoramaX(angle, rotation, panorama);
    for (float copy : {x - panorama, x, x + panorama})
      if (copy + reach >= 0 && copy - reach <= width) draw(copy);
  };
  const float y = height * (1 - f.height);
  if (f.kind == "sun") {
    const float glow = size * std::max(f.glowSize, 1.0f);
    eachCopy(f.angle, glow, [&](float x) {
      if (f.glow.a > 0) AddFan({x, y}, glow, glow, f.glow, Faded(f.glow, 0), 40);
      AddFan({x, y}, size, size, f.color, f.color, 40);
    });
  } else if (f.kind == "cloud") {
    // A flat-bottomed heap of overlapping puffs, tallest in the middle, with a soft rim.
    const float span = size * std::max(f.width, 1.0f);
    eachCopy(f.angle, span, [&](float x) {
      const int puffs = 7;
      AddFan({x, y + size * 0.15f}, span * 0.5f, size * 0.45f, f.color, Faded(f.color, 0.0f), 28);
      for (int i = 0; i < puffs; ++i) {
        const float t = static_cast<float>(i) / (puffs - 1) - 0.5f;  // -0.5 .. 0.5
        const float r = size * (0.55f + 0.45f * std::cos(kPi * t));
        // Pixels run down: a bigger puff rises so that all sit on one base.
        const Vector2 c{x + t * (span - size), y - (r - size * 0.55f) * 0.8f};
        AddFan(c, r * 1.2f, r, f.color, Faded(f.color, 0.0f), 24);
        // The core's half-height is 0.8r and its centre sits 0.8r - 0.44 size above y, so the
        // bottoms of all cores meet at y + 0.44 size.
        AddFan(c, r * 0.9f, r * 0.8f, f.color, Faded(f.color, 0.75f), 24);
      }
    });
  } else if (f.kind == "stars") {
    unsigned state = f.seed;
    for (int i = 0; i < f.count; ++i) {
      // Three draws per star, taken before the visibility test, keep the series in step whichever
      // stars show. Heights run from f.height towards the top: 0.4 with a draw of 0.5 gives 0.7.
      const float angle = NextUnit(state) * 360;
      const float at = f.height + (1 - f.height) * NextUnit(state);
      const float s = size * (0.5f + NextUnit(state));
      const float sy = height * (1 - at);
      eachCopy(angle, s, [&](float x) {
        const int first = static_cast<int>(vertices_.size());
        vertices_.push_back({{x, sy - s}, f.color, {}});
        vertices_.push_back({{x + s, sy}, f.color, {}});
        vertices_.push_back({{x, sy + s}, f.color, {}});
        vertices_.push_back({{x - s, sy}, f.color, {}});
        indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
      });
    }
  } else if (f.kind == "ridge") {
    // A line of bumps that repeats exactly once a turn, filled down to the bottom.
    const int columns = 64;
    const int first = static_cast<int>(vertices_.size());
    // Whole-number frequencies (w, 2w + 1, 3w + 2) make the outline meet itself after a full turn.
    const float w = static_cast<float>(std::max(f.waves, 1));
    for (int i = 0; i <= columns; ++i) {
      const float px = width * static_cast<float>(i) / columns;
      const float theta = (rotation + f.angle + px / panorama * 360.0f) * kPi / 180.0f;
      const float bump = 0.5f * std::sin(w * theta) + 0.3f * std::sin((2 * w + 1) * theta + 1.3f) +
                         0.2f * std::sin((3 * w + 2) * theta + 0.4f);
      // The three weights add up to 1, so bump stays within -1..1 and the top between y - size and
      // y.
      const float top = y - size * (0.5f + 0.5f * bump);
      vertices_.push_back({{px, top}, f.color, {}});
      vertices_.push_back({{px, height}, f.glow.a > 0 ? f.glow : f.color, {}});
    }
    for (int i = 0; i < columns; ++i) {
      const int a = first + i * 2;
      indices_.insert(indices_.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
    }
  }
}

void Skybox::Draw(const WorldView& view) {
  if (!material) return;
  const float width = static_cast<float>(view.renderer.width());
  const float height = static_cast<float>(view.renderer.height());
  if (width <= 0 || height <= 0) return;
  vertices_.clear();
  indices_.clear();
  AddGradient(width, height);
  const float screens = material->HasProperty(kPanorama) ? material->GetFloat(kPanorama) : 2.0f;
  // At least one view width: the copies in AddFeature count on it, and it keeps the ridge's
  // division by panorama away from zero.
  const float panorama = width * std::max(screens, 1.0f);
  const float rotation = material->GetFloat(kRotation);
  for (const Material::SkyFeature& f : material->features) AddFeature(f, width, height, panorama, rotation);
  view.batch.Add(0, vertices_, indices_);
}

void Skybox::Describe(Fields& fields) {
  WorldDrawable::Describe(fields);
  fields("material", material);
}

}  // namespace Engine
