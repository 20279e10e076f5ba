#include "engine/ui/UIRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void UIRenderer::SetClip(Renderer& renderer, const std::optional<Rect>& clip) {
  if (clip == clip_) return;
  batch_.Flush();
  clip_ = clip;
  if (!clip) {
    renderer.SetClip(std::nullopt);
    return;
  }
  // World space has y up; the renderer's pixels have y down. Whole pixels, rounded outward.
  const float h = static_cast<float>(renderer.height());
  float x0 = std::floor(clip->xMin()), x1 = std::ceil(clip->xMax());
  float top = std::floor(h - clip->yMax()), bottom = std::ceil(h - clip->yMin());
  renderer.SetClip(Rect{x0, top, x1 - x0, bottom - top});
}

void UIRenderer::Draw(Renderer& renderer, const std::vector<UIDrawItem>& items) {
  batch_.Begin(renderer);
  clip_.reset();
  renderer.SetClip(std::nullopt);
  const float screenHeight = static_cast<float>(renderer.height());
  for (const UIDrawItem& item : items) {
    Graphic* g = item.graphic;
    RectTransform* rt = g->rectTransform();
    if (!rt || item.alpha <= 0) continue;
    if (item.clip && (item.clip->width <= 0 || item.clip->height <= 0)) continue;
    const Affine2 m = rt->localToWorld();
    if (std::fabs(m.determinant()) < 1e-12f) continue;  // scaled to nothing
    UIDrawContext context;
    context.renderer = &renderer;
    context.canvasScale = item.canvasScale;
    context.pixelScale = {std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
    mesh_.Clear();
    g->PopulateMesh(mesh_, context);
    const std::vector<void*>& modifiers = g->gameObject()->ComponentsAs<IMeshModifier>();
    for (size_t k = 0; k + 1 < modifiers.size(); k += 2)
      if (static_cast<Component*>(modifiers[k])->isActiveAndEnabled())
        static_cast<IMeshModifier*>(modifiers[k + 1])->ModifyMesh(mesh_);
    if (mesh_.empty()) continue;

    const Color tint = g->tint();
    const Color multiply{tint.r, tint.g, tint.b, tint.a * item.alpha};
    vertices_.resize(mesh_.vertices.size());
    Vector2 snap{};
    if (mesh_.pixelSnap && mesh_.snapVertex < static_cast<int>(mesh_.vertices.size())) {
      Vector2 w = m.Apply(mesh_.vertices[static_cast<size_t>(mesh_.snapVertex)].position);
      Vector2 s{w.x, screenHeight - w.y};
      snap = {std::round(s.x) - s.x, std::round(s.y) - s.y};
    }
    for (size_t i = 0; i < mesh_.vertices.size(); ++i) {
      const UIVertex& v = mesh_.vertices[i];
      Vector2 w = m.Apply(v.position);
      vertices_[i] = {{w.x + snap.x, screenHeight - w.y + snap.y}, v.color * multiply, v.uv};
    }
    SetClip(renderer, item.clip);
    batch_.Add(mesh_.texture, vertices_, mesh_.indices);
  }
  batch_.Flush();
  if (clip_) renderer.SetClip(std::nullopt);
  clip_.reset();
}

}  // namespace Engine
