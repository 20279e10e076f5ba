#include "engine/ui/UIRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SignatureHash.h"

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

void UIRenderer::Rebuild(Renderer& renderer, const UIDrawItem& item, Graphic& g, RectTransform& rt,
                         const std::vector<void*>& modifiers, float screenHeight) {
  Graphic::DrawnMesh& drawn = g.drawn_;
  drawn.valid = false;
  drawn.texture = 0;
  drawn.vertices.clear();
  drawn.indices.clear();
  const Affine2 m = rt.localToWorld();
  if (std::fabs(m.determinant()) < 1e-12f) {  // scaled to nothing
    drawn.valid = true;
    return;
  }
  UIDrawContext context;
  context.renderer = &renderer;
  context.canvasScale = item.canvasScale;
  context.pixelScale = {std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
  mesh_.Clear();
  g.PopulateMesh(mesh_, context);
  for (size_t k = 0; k + 1 < modifiers.size(); k += 2)
    if (static_cast<Component*>(modifiers[k])->isActiveAndEnabled())
      static_cast<IMeshModifier*>(modifiers[k + 1])->ModifyMesh(mesh_);
  drawn.valid = mesh_.keep;
  if (mesh_.empty()) return;

  const Color tint = g.tint();
  const Color multiply{tint.r, tint.g, tint.b, tint.a * item.alpha};
  Vector2 snap{};
  if (mesh_.pixelSnap && mesh_.snapVertex < static_cast<int>(mesh_.vertices.size())) {
    Vector2 w = m.Apply(mesh_.vertices[static_cast<size_t>(mesh_.snapVertex)].position);
    Vector2 s{w.x, screenHeight - w.y};
    snap = {std::round(s.x) - s.x, std::round(s.y) - s.y};
  }
  drawn.vertices.resize(mesh_.vertices.size());
  for (size_t i = 0; i < mesh_.vertices.size(); ++i) {
    const UIVertex& v = mesh_.vertices[i];
    Vector2 w = m.Apply(v.position);
    drawn.vertices[i] = {{w.x + snap.x, screenHeight - w.y + snap.y}, v.color * multiply, v.uv};
  }
  drawn.indices = mesh_.indices;
  drawn.texture = mesh_.texture;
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
    Graphic::DrawnMesh& drawn = g->drawn_;
    // What the mesh is made from: the graphic's own inputs and its modifiers', its rect
    // and place on screen, its tint and opacity, and where it is drawn.
    const std::vector<void*>& modifiers = g->gameObject()->ComponentsAs<IMeshModifier>();
    auto signature = [&](std::uint64_t& out) {
      SignatureHash h;
      if (!g->AddMeshSignature(h)) return false;
      for (size_t k = 0; k + 1 < modifiers.size(); k += 2) {
        const bool on = static_cast<Component*>(modifiers[k])->isActiveAndEnabled();
        h.AddInt(on);
        if (on && !static_cast<IMeshModifier*>(modifiers[k + 1])->AddMeshSignature(h)) return false;
      }
      h.AddBits(rt->version());
      h.AddRect(rt->rect());
      h.AddColor(g->tint());
      h.AddFloat(item.alpha);
      h.AddFloat(item.canvasScale);
      h.AddBits(renderer.serial());
      h.AddFloat(screenHeight);
      out = h.value;
      return true;
    };
    std::uint64_t sig = 0;
    if (!(drawn.valid && signature(sig) && sig == drawn.signature)) {
      Rebuild(renderer, item, *g, *rt, modifiers, screenHeight);
      drawn.valid = drawn.valid && signature(drawn.signature);
    }
    if (drawn.indices.empty()) continue;
    SetClip(renderer, item.clip);
    batch_.Add(drawn.texture, drawn.vertices, drawn.indices);
  }
  batch_.Flush();
  if (clip_) renderer.SetClip(std::nullopt);
  clip_.reset();
}

}  // namespace Engine
