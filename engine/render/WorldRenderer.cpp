#include "engine/render/WorldRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/WorldDrawable.h"
#include "engine/render/WorldView.h"

namespace Engine {

namespace {
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}
}  // namespace

void WorldRenderer::AddDrawable(WorldDrawable* drawable) {
  for (auto& d : drawables_)
    if (d.get() == drawable) return;
  drawables_.emplace_back(drawable);
}

void WorldRenderer::RemoveDrawable(WorldDrawable* drawable) {
  std::erase_if(drawables_, [drawable](const Ref<WorldDrawable>& d) { return !d || d.get() == drawable; });
}

void WorldRenderer::AddCamera(Camera* camera) {
  for (auto& c : cameras_)
    if (c.get() == camera) return;
  auto pos = std::find_if(cameras_.begin(), cameras_.end(), [camera](const Ref<Camera>& c) {
    return c && c->creationSequence() > camera->creationSequence();
  });
  cameras_.insert(pos, camera);
}

void WorldRenderer::RemoveCamera(Camera* camera) {
  std::erase_if(cameras_, [camera](const Ref<Camera>& c) { return !c || c.get() == camera; });
}

Camera* WorldRenderer::mainCamera() const {
  Camera* first = nullptr;
  for (auto& ref : cameras_) {
    Camera* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

std::vector<Camera*> WorldRenderer::cameras() const {
  std::vector<Camera*> out;
  for (auto& ref : cameras_)
    if (ref && ref->isActiveAndEnabled()) out.push_back(ref.get());
  return out;
}

void WorldRenderer::Render(Renderer& renderer) {
  drawn_ = culled_ = 0;
  Camera* camera = mainCamera();
  if (!camera) return;
  renderer.SetClip(std::nullopt);
  renderer.Clear(camera->backgroundColor);

  const Rect view = camera->viewBounds();
  // A renderer that keeps no pixels (headless runs) needs no geometry: what would be
  // drawn is still worked out and counted, but not sorted or made into triangles.
  const bool drawsPixels = renderer.drawsPixels();
  visible_.clear();
  for (auto& ref : drawables_) {
    WorldDrawable* d = ref.get();
    if (!d || !d->isActiveAndEnabled()) continue;
    if (!camera->cullingMask.Contains(d->gameObject()->layer())) continue;
    Rect b = d->bounds();
    if (b.width <= 0 && b.height <= 0) continue;
    if (!Overlaps(b, view)) {
      ++culled_;
      continue;
    }
    if (!drawsPixels) {
      ++drawn_;
      continue;
    }
    visible_.push_back({SortingLayer::Order(d->sortingLayerName), d->sortingOrder, d->creationSequence(), d});
  }
  if (!drawsPixels) return;
  std::sort(visible_.begin(), visible_.end(), [](const Entry& a, const Entry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
  batch_.Begin(renderer);
  WorldView worldView{renderer, batch_, camera->WorldToRendererPixels(), camera->pixelsPerUnit(), view};
  for (const Entry& e : visible_) {
    e.drawable->Draw(worldView);
    ++drawn_;
  }
  batch_.Flush();
}

}  // namespace Engine
