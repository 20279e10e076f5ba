#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/WorldDrawable.h"
#include "engine/render/WorldView.h"

namespace Engine {

namespace {
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameRect(const Rect& a, const Rect& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.width, b.width) && SameBits(a.height, b.height);
}
}  // namespace

// A drawable that has not moved for this many frames joins the index of settled ones.
constexpr unsigned long long kSettleFrames = 30;

WorldRenderer::WorldRenderer() { Transform::ListenForTouches(true); }

WorldRenderer::~WorldRenderer() {
  Transform::ListenForTouches(false);
  // Every drawable listed is alive: one that is freed first takes itself off the list.
  for (WorldDrawable* d : drawables_) {
    d->renderer_ = nullptr;
    d->listed_ = d->indexed_ = d->boundsDirty_ = false;
    if (d->countedOn_) d->countedOn_->CountDrawables(-1);
    d->countedOn_ = nullptr;
  }
}

void WorldRenderer::AddDrawable(WorldDrawable* drawable) {
  if (drawable->listed_) {
    if (drawable->renderer_ == this) return;
    drawable->renderer_->RemoveDrawable(drawable);  // listed with another runtime's renderer
  }
  drawable->listed_ = true;
  drawable->renderer_ = this;
  drawable->indexed_ = false;
  drawables_.push_back(drawable);
  byObject_[drawable->gameObject()].push_back(drawable);
  drawable->countedOn_ = drawable->transform();
  drawable->countedOn_->CountDrawables(1);
  listChanged_ = true;
  moving_.push_back(drawable);
  MarkDirty(drawable);
}

void WorldRenderer::RemoveDrawable(WorldDrawable* drawable) {
  if (!drawable->listed_ || drawable->renderer_ != this) return;
  drawable->listed_ = false;
  drawable->renderer_ = nullptr;
  std::erase(drawables_, drawable);
  if (drawable->countedOn_) drawable->countedOn_->CountDrawables(-1);
  drawable->countedOn_ = nullptr;
  listChanged_ = true;
  auto it = byObject_.find(drawable->gameObject());
  if (it != byObject_.end()) {
    std::erase(it->second, drawable);
    if (it->second.empty()) byObject_.erase(it);
  }
  if (drawable->boundsDirty_) std::erase(dirty_, drawable);
  if (drawable->indexed_) {
    indexStale_ = true;
  } else {
    std::erase(moving_, drawable);
  }
  drawable->boundsDirty_ = drawable->indexed_ = false;
}

void WorldRenderer::MarkDirty(WorldDrawable* drawable) {
  if (!drawable->listed_ || drawable->boundsDirty_) return;
  drawable->boundsDirty_ = true;
  dirty_.push_back(drawable);
}

void WorldRenderer::MarkMoved(Transform* t, unsigned long long pass) {
  // Nothing drawn at or below it, or reached already this pass (from a touched ancestor
  // or itself): nothing more to mark.
  if (!t->hasDrawablesBelow() || !t->FirstVisit(pass)) return;
  if (t->hasDrawables()) {
    auto it = byObject_.find(t->gameObject());
    if (it != byObject_.end())
      for (WorldDrawable* d : it->second) MarkDirty(d);
  }
  for (int i = 0; i < t->childCount(); ++i) MarkMoved(t->GetChild(i), pass);
}

void WorldRenderer::Refresh() {
  if (lostMoves_) {
    lostMoves_ = false;
    for (WorldDrawable* d : drawables_) MarkDirty(d);
  }
  Transform::TakeTouched(touched_);
  // Passes are counted across renderers, so a stamp left by another never matches.
  static unsigned long long passes = 0;
  const unsigned long long pass = ++passes;
  for (Transform* t : touched_) MarkMoved(t, pass);
  if (!dirty_.empty()) listChanged_ = true;
  for (WorldDrawable* d : dirty_) {
    d->boundsDirty_ = false;
    d->cachedBounds_ = d->bounds();
    d->lastMoved_ = frame_;
    if (d->indexed_) {
      d->indexed_ = false;
      indexStale_ = true;
      moving_.push_back(d);
    }
  }
  dirty_.clear();
  for (size_t i = 0; i < moving_.size();) {
    WorldDrawable* d = moving_[i];
    if (frame_ - d->lastMoved_ < kSettleFrames) {
      ++i;
      continue;
    }
    d->indexed_ = true;
    indexStale_ = true;
    listChanged_ = true;
    moving_[i] = moving_.back();
    moving_.pop_back();
  }
  if (indexStale_) RebuildIndex();
}

void WorldRenderer::RebuildIndex() {
  index_.clear();
  for (WorldDrawable* d : drawables_)
    if (d->indexed_) index_.push_back(d);
  std::sort(index_.begin(), index_.end(), [](const WorldDrawable* a, const WorldDrawable* b) {
    if (a->cachedBounds_.x != b->cachedBounds_.x) return a->cachedBounds_.x < b->cachedBounds_.x;
    return a->creationSequence() < b->creationSequence();
  });
  reach_.resize(index_.size());
  float reach = -std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < index_.size(); ++i) reach_[i] = reach = std::max(reach, index_[i]->cachedBounds_.xMax());
  indexStale_ = false;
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

void WorldRenderer::Consider(WorldDrawable* d, const Camera& camera, const Rect& view, bool drawsPixels) {
  if (!d->isActiveAndEnabled()) return;
  if (!camera.cullingMask.Contains(d->gameObject()->layer())) return;
  const Rect& b = d->cachedBounds_;
  if (b.width <= 0 && b.height <= 0) return;
  if (!Overlaps(b, view)) {
    ++culled_;
    return;
  }
  if (!drawsPixels) {
    ++drawn_;
    return;
  }
  visible_.push_back({SortingLayer::Order(d->sortingLayerName), d->sortingOrder, d->creationSequence(), d});
}

void WorldRenderer::Render(Renderer& renderer) {
  ++frame_;
  if (!renderer.drawsPixels()) {
    // Keeping no pixels (headless runs), a frame gives nothing but the counts, and they
    // are worked out only when asked for. After a frame nobody asked about, the moves
    // are dropped (the list stays short) and every box is worked out again on asking.
    if (countsDue_) {
      Transform::TakeTouched(touched_);
      lostMoves_ = true;
    }
    countsDue_ = true;
    if (Camera* camera = mainCamera()) {
      renderer.SetClip(std::nullopt);
      renderer.Clear(camera->backgroundColor);
    }
    return;
  }
  countsDue_ = false;
  Cull(&renderer);
}

void WorldRenderer::CountNow() {
  if (!countsDue_) return;
  countsDue_ = false;
  Cull(nullptr);
}

void WorldRenderer::Cull(Renderer* target) {
  drawn_ = culled_ = 0;
  Refresh();
  Camera* camera = mainCamera();
  if (!camera) return;
  if (target) {
    target->SetClip(std::nullopt);
    target->Clear(camera->backgroundColor);
  }

  const Rect view = camera->viewBounds();
  // Without pixels to draw there is no geometry to make: what would be drawn is worked
  // out and counted, but not sorted or made into triangles.
  const bool drawsPixels = target != nullptr;
  if (!drawsPixels) {
    // The same drawables, bounds, view, mask, layers and activity as last frame: the
    // same counts.
    const CullKey key{camera, view, camera->cullingMask.value(), GameObject::layerChanges(), Transform::treeChanges(), true};
    const bool same = !listChanged_ && culledFor_.valid && culledFor_.camera == key.camera &&
                      SameRect(culledFor_.view, key.view) && culledFor_.mask == key.mask &&
                      culledFor_.layers == key.layers && culledFor_.trees == key.trees;
    culledFor_ = key;
    listChanged_ = false;
    if (same) {
      drawn_ = lastDrawn_;
      culled_ = lastCulled_;
      return;
    }
  } else {
    culledFor_.valid = false;
  }
  visible_.clear();
  for (WorldDrawable* d : moving_) Consider(d, *camera, view, drawsPixels);
  // Settled ones: from the first whose reach gets into the view to the last that starts
  // before its right edge.
  size_t i = static_cast<size_t>(std::lower_bound(reach_.begin(), reach_.end(), view.x) - reach_.begin());
  const size_t first = i;
  for (; i < index_.size() && index_[i]->cachedBounds_.x <= view.xMax(); ++i) Consider(index_[i], *camera, view, drawsPixels);
  culled_ += static_cast<int>(index_.size() - (i - first));
  if (!drawsPixels) {
    lastDrawn_ = drawn_;
    lastCulled_ = culled_;
    return;
  }
  std::sort(visible_.begin(), visible_.end(), [](const Entry& a, const Entry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
  batch_.Begin(*target);
  WorldView worldView{*target, batch_, camera->WorldToRendererPixels(), camera->pixelsPerUnit(), view};
  for (const Entry& e : visible_) {
    e.drawable->Draw(worldView);
    ++drawn_;
  }
  batch_.Flush();
}

}  // namespace Engine
