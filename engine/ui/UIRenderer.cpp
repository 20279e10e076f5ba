#include "engine/ui/UIRenderer.h"

#include <cmath>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SignatureHash.h"

namespace Engine {

namespace {
// A graphic's own inputs: its signature, its modifiers' and its tint. False when any of
// them is not known.
bool OwnInputs(const Graphic& g, const std::vector<void*>& modifiers, SignatureHash& h) {
  if (!g.AddMeshSignature(h)) return false;
  for (size_t k = 0; k + 1 < modifiers.size(); k += 2) {
    const bool on = static_cast<Component*>(modifiers[k])->isActiveAndEnabled();
    h.AddInt(on);
    if (on && !static_cast<IMeshModifier*>(modifiers[k + 1])->AddMeshSignature(h)) return false;
  }
  h.AddColor(g.tint());
  return true;
}
}  // namespace

std::optional<Rect> UIRenderer::PixelClip(const Renderer& renderer, const std::optional<Rect>& clip) {
  if (!clip) return std::nullopt;
  // World space has y up; the renderer's pixels have y down. Whole pixels, rounded outward.
  const float h = static_cast<float>(renderer.height());
  float x0 = std::floor(clip->xMin()), x1 = std::ceil(clip->xMax());
  float top = std::floor(h - clip->yMax()), bottom = std::ceil(h - clip->yMin());
  return Rect{x0, top, x1 - x0, bottom - top};
}

void UIRenderer::Add(TextureId texture, const std::optional<Rect>& clip, const std::vector<RenderVertex>& vertices,
                     const std::vector<int>& indices) {
  if (vertices.empty() || indices.empty()) return;
  if (calls_.empty() || calls_.back().texture != texture || calls_.back().clip != clip)
    calls_.push_back({texture, clip, vertices_.size(), 0, indices_.size(), 0});
  Call& call = calls_.back();
  const int base = static_cast<int>(call.vertexCount);
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (int i : indices) indices_.push_back(base + i);
  call.vertexCount += vertices.size();
  call.indexCount += indices.size();
}

void UIRenderer::Send(Renderer& renderer) {
  std::optional<Rect> clip;
  renderer.SetClip(std::nullopt);
  for (const Call& call : calls_) {
    if (call.clip != clip) {
      clip = call.clip;
      renderer.SetClip(clip);
    }
    renderer.DrawTriangles(call.texture, std::span<const RenderVertex>(vertices_).subspan(call.firstVertex, call.vertexCount),
                           std::span<const int>(indices_).subspan(call.firstIndex, call.indexCount));
  }
  if (clip) renderer.SetClip(std::nullopt);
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

bool UIRenderer::CanReplay(Renderer& renderer, const std::vector<UIDrawItem>& items, std::uint64_t stamp,
                           std::uint64_t itemsVersion) {
  if (!kept_ || stamp != stamp_ || renderer.serial() != rendererSerial_ || renderer.height() != rendererHeight_)
    return false;
  if (items.size() != seen_.size()) return false;
  // The same items as the frame was made from: only the graphics' own inputs may differ.
  const bool sameItems = itemsVersion == itemsVersion_;
  for (size_t i = 0; i < items.size(); ++i) {
    const UIDrawItem& item = items[i];
    const Seen& seen = seen_[i];
    if (!sameItems && (item.graphic != seen.graphic || item.alpha != seen.alpha || item.clip != seen.clip ||
                       item.canvasScale != seen.canvasScale))
      return false;
    if (seen.quick) {
      if (!item.graphic->SameInputs()) return false;
      continue;
    }
    // The trees are as they were (the stamp): the same modifiers are there.
    static const std::vector<void*> kNone;
    SignatureHash h;
    const std::vector<void*>& modifiers = seen.modified ? item.graphic->gameObject()->ComponentsAs<IMeshModifier>() : kNone;
    if (!OwnInputs(*item.graphic, modifiers, h) || h.value != seen.inputs) return false;
  }
  return true;
}

void UIRenderer::Build(Renderer& renderer, const std::vector<UIDrawItem>& items) {
  vertices_.clear();
  indices_.clear();
  calls_.clear();
  seen_.clear();
  kept_ = true;
  const float screenHeight = static_cast<float>(renderer.height());
  for (const UIDrawItem& item : items) {
    Graphic* g = item.graphic;
    const std::vector<void*>& modifiers = g->gameObject()->ComponentsAs<IMeshModifier>();
    SignatureHash own;
    const bool known = OwnInputs(*g, modifiers, own);
    // A graphic that is not drawn still counts: it may be drawn next frame.
    seen_.push_back({g, item.alpha, item.clip, item.canvasScale, own.value, !modifiers.empty()});
    if (!known) kept_ = false;
    RectTransform* rt = g->rectTransform();
    if (!rt || item.alpha <= 0) continue;
    if (item.clip && (item.clip->width <= 0 || item.clip->height <= 0)) continue;
    Graphic::DrawnMesh& drawn = g->drawn_;
    // What the mesh is made from: the graphic's own inputs, its rect and place on
    // screen, its opacity, and where it is drawn.
    auto signature = [&] {
      SignatureHash h = own;
      h.AddBits(rt->version());
      h.AddRect(rt->rect());
      h.AddFloat(item.alpha);
      h.AddFloat(item.canvasScale);
      h.AddBits(renderer.serial());
      h.AddFloat(screenHeight);
      return h.value;
    };
    if (!(known && drawn.valid && signature() == drawn.signature)) {
      Rebuild(renderer, item, *g, *rt, modifiers, screenHeight);
      // Building may have made what it signs (a text's texture).
      own = {};
      drawn.valid = drawn.valid && OwnInputs(*g, modifiers, own);
      if (drawn.valid) drawn.signature = signature();
      seen_.back().inputs = own.value;
      if (!drawn.valid) kept_ = false;
    }
    if (drawn.indices.empty()) continue;
    Add(drawn.texture, PixelClip(renderer, item.clip), drawn.vertices, drawn.indices);
  }
  // As they are now, after any building: what seen_ holds the signatures of.
  for (Seen& seen : seen_) seen.quick = !seen.modified && seen.graphic->RememberInputs();
}

void UIRenderer::Draw(Renderer& renderer, const std::vector<UIDrawItem>& items, std::uint64_t stamp,
                      std::uint64_t itemsVersion) {
  if (CanReplay(renderer, items, stamp, itemsVersion)) {
    ++replays_;
  } else {
    Build(renderer, items);
    stamp_ = stamp;
    itemsVersion_ = itemsVersion;
    rendererSerial_ = renderer.serial();
    rendererHeight_ = renderer.height();
  }
  Send(renderer);
}

}  // namespace Engine
