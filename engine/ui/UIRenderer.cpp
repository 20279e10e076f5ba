/*
 * Turns the ordered UI items into textured, clipped triangle calls and sends them again while
 * nothing changes. Draw tries the cheapest way first: AtRest replays the stored batches, Patch
 * writes changed meshes over their old place, and Build makes the batches again. Each graphic
 * keeps its placed mesh in drawn_, checked by signatures, so that even Build can reuse it. The
 * records in seen_ run parallel to the items and tie a graphic to its span in vertices_ and
 * indices_.
 */
#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SignatureHash.h"

namespace Engine {

// Modifiers come in pairs, the Component at k and its IMeshModifier at k + 1, so loops step by
// two. Without modifiers the plain count is returned, and Patch relies on that when it compares
// changeVersion() with seen.version directly. A modifier without a stamp is left out here;
// OwnInputs reports it through `checked`.
std::uint64_t UIRenderer::Versions(const Graphic& g, const std::vector<void*>& modifiers) {
  if (modifiers.empty()) return g.changeVersion();  // most graphics: asked of each in a changed frame
  SignatureHash h;
  h.AddBits(g.changeVersion());
  for (size_t k = 0; k + 1 < modifiers.size(); k += 2)
    if (const ChangeStamp* stamp = static_cast<const IMeshModifier*>(modifiers[k + 1])->changeStamp())
      if (static_cast<Component*>(modifiers[k])->isActiveAndEnabled()) {
        // The stamp's address counts too, so that another modifier with an equal count gives
        // another hash.
        h.AddPointer(stamp);
        h.AddBits(stamp->version());
      }
  return h.value;
}

// Signs what the graphic's look depends on apart from its place. `version` is the quick count to
// compare later; `checked` says that some input has no count, so the signature must be worked out
// again to notice a change. False means an input cannot be signed at all, and `h` is then half
// filled.
bool UIRenderer::OwnInputs(const Graphic& g, const std::vector<void*>& modifiers, SignatureHash& h,
                           std::uint64_t& version, bool& checked) {
  version = Versions(g, modifiers);
  checked = false;
  if (g.WatchesAllInputs()) {
    h.AddBits(g.changeVersion());
  } else {
    if (!g.AddMeshSignature(h)) return false;
    h.AddColor(g.tint());
    checked = true;
  }
  for (size_t k = 0; k + 1 < modifiers.size(); k += 2) {
    const bool on = static_cast<Component*>(modifiers[k])->isActiveAndEnabled();
    h.AddInt(on);
    if (!on) continue;
    const auto* modifier = static_cast<const IMeshModifier*>(modifiers[k + 1]);
    if (const ChangeStamp* stamp = modifier->changeStamp()) {
      h.AddBits(stamp->version());
    } else {
      if (!modifier->AddMeshSignature(h)) return false;
      checked = true;
    }
  }
  if (Ref<Sprite> sprite = g.DrawnSprite()) {
    // The instance ID is there because a new sprite may get the address of a destroyed one.
    h.AddPointer(sprite.get());
    h.AddInt(sprite->GetInstanceID());
    h.AddBits(sprite->textureGeneration());
  }
  return true;
}

std::optional<Rect> UIRenderer::PixelClip(const Renderer& renderer, const std::optional<Rect>& clip) {
  if (!clip) return std::nullopt;
  // World space has y up; the renderer's pixels have y down. Whole pixels, rounded outward.
  const float h = static_cast<float>(renderer.height());
  // At height 720, a clip with y from 100.5 to 200.2 becomes top 519 and bottom 620, so 101 pixels
  // high.
  float x0 = std::floor(clip->xMin()), x1 = std::ceil(clip->xMax());
  float top = std::floor(h - clip->yMax()), bottom = std::ceil(h - clip->yMin());
  return Rect{x0, top, x1 - x0, bottom - top};
}

void UIRenderer::Add(TextureId texture, const std::optional<Rect>& clip, const std::vector<RenderVertex>& vertices,
                     const std::vector<int>& indices, Seen& seen) {
  // With nothing to draw, seen.drawn stays as the caller set it and no call is started.
  if (vertices.empty() || indices.empty()) return;
  // Just the last call may take the mesh in, since joining an earlier one would change the drawing
  // order.
  if (calls_.empty() || calls_.back().texture != texture || calls_.back().clip != clip)
    calls_.push_back({texture, clip, vertices_.size(), 0, indices_.size(), 0});
  Call& call = calls_.back();
  seen.drawn = true;
  seen.texture = texture;
  seen.call = calls_.size() - 1;
  seen.firstVertex = vertices_.size();
  seen.vertexCount = vertices.size();
  seen.firstIndex = indices_.size();
  seen.indexCount = indices.size();
  // Indices count from the call's own first vertex: after one quad in the call, the next quad's
  // 0..3 become 4..7.
  const int base = static_cast<int>(call.vertexCount);
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (int i : indices) indices_.push_back(base + i);
  call.vertexCount += vertices.size();
  call.indexCount += indices.size();
}

// The spans point into vertices_ and indices_, so they must be made again after Build refills
// those; Patch writes in place and leaves them valid. A clip change is marked where a call's clip
// differs from the one before: for none, A, A, none that is the second and the fourth call.
void UIRenderer::PrepareSend() {
  sendStale_ = false;
  sent_.clear();
  std::optional<Rect> clip;
  for (const Call& call : calls_) {
    Sent sent{call.texture, call.clip != clip, call.clip,
              std::span<const RenderVertex>(vertices_).subspan(call.firstVertex, call.vertexCount),
              std::span<const int>(indices_).subspan(call.firstIndex, call.indexCount)};
    clip = call.clip;
    sent_.push_back(sent);
  }
  endsClipped_ = clip.has_value();
}

void UIRenderer::Send(Renderer& renderer) {
  if (sendStale_) PrepareSend();
  // PrepareSend counts clip changes from no clip, so the renderer has to start there.
  renderer.SetClip(std::nullopt);
  for (const Sent& sent : sent_) {
    if (sent.clipChanges) renderer.SetClip(sent.clip);
    renderer.DrawTriangles(sent.texture, sent.vertices, sent.indices);
  }
  if (endsClipped_) renderer.SetClip(std::nullopt);
}

// Leaves out position and item opacity, so a mesh that was just moved or faded still compares
// equal. The pixel scale is in because PopulateMesh is given it in the context.
std::uint64_t UIRenderer::LocalSignature(const SignatureHash& own, const Rect& rect, const UIDrawItem& item,
                                         Vector2 pixelScale, const Renderer& renderer) {
  SignatureHash h = own;
  h.AddRect(rect);
  h.AddFloat(item.canvasScale);
  h.AddVector(pixelScale);
  h.AddBits(renderer.serial());
  return h.value;
}

// Writes window pixels with y down into drawn.vertices. With snapping, one vertex decides the
// shift of the whole mesh: at x 10.3 it gives -0.3 for each vertex, so the shape keeps its
// spacing. A snapVertex past the end means no shift.
void UIRenderer::Place(Graphic::DrawnMesh& drawn, const std::vector<UIVertex>& vertices, const Affine2& m,
                       Color multiply, bool pixelSnap, int snapVertex, float screenHeight) {
  Vector2 snap{};
  if (pixelSnap && snapVertex < static_cast<int>(vertices.size())) {
    Vector2 w = m.Apply(vertices[static_cast<size_t>(snapVertex)].position);
    Vector2 s{w.x, screenHeight - w.y};
    snap = {std::round(s.x) - s.x, std::round(s.y) - s.y};
  }
  drawn.vertices.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const UIVertex& v = vertices[i];
    Vector2 w = m.Apply(v.position);
    drawn.vertices[i] = {{w.x + snap.x, screenHeight - w.y + snap.y}, v.color * multiply, v.uv};
  }
}

// Returns true when the mesh was made anew or emptied, so that Refresh signs it again, and false
// when the local mesh was just placed, where the old local signature still holds.
bool UIRenderer::Rebuild(Renderer& renderer, const UIDrawItem& item, Graphic& g, RectTransform& rt,
                         const std::vector<void*>& modifiers, const SignatureHash& own, bool known,
                         float screenHeight) {
  Graphic::DrawnMesh& drawn = g.drawn_;
  const bool hadLocal = drawn.localValid;
  drawn.valid = false;
  drawn.localValid = false;
  const Affine2 m = rt.localToWorld();
  if (std::fabs(m.determinant()) < 1e-12f) {  // scaled to nothing
    drawn.texture = 0;
    drawn.vertices.clear();
    drawn.indices.clear();
    // Empty but valid: the next Refresh can skip it while the signature holds.
    drawn.valid = true;
    return true;
  }
  const Vector2 pixelScale{std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
  const Color tint = g.tint();
  const Color multiply{tint.r, tint.g, tint.b, tint.a * item.alpha};
  // Only moved or faded: the local mesh still holds, placed again.
  if (hadLocal && known && LocalSignature(own, rt.rect(), item, pixelScale, renderer) == drawn.localSignature) {
    drawn.valid = true;
    drawn.localValid = true;
    if (!drawn.indices.empty())
      Place(drawn, drawn.local, m, multiply, drawn.pixelSnap, drawn.snapVertex, screenHeight);
    ++meshPlacements_;
    return false;
  }
  drawn.texture = 0;
  drawn.vertices.clear();
  drawn.indices.clear();
  drawn.local.clear();
  UIDrawContext context;
  context.renderer = &renderer;
  context.canvasScale = item.canvasScale;
  context.pixelScale = pixelScale;
  mesh_.Clear();
  g.PopulateMesh(mesh_, context);
  // Modifiers run in list order, each on the mesh the one before left.
  for (size_t k = 0; k + 1 < modifiers.size(); k += 2)
    if (static_cast<Component*>(modifiers[k])->isActiveAndEnabled())
      static_cast<IMeshModifier*>(modifiers[k + 1])->ModifyMesh(mesh_);
  // A mesh not to be kept stays invalid, which makes Refresh build it again the next time.
  drawn.valid = mesh_.keep;
  // Kept for a move when the mesh is built from the local inputs alone; Refresh signs it.
  drawn.localValid = mesh_.keep && g.MeshIgnoresPlace();
  if (mesh_.empty()) return true;
  Place(drawn, mesh_.vertices, m, multiply, mesh_.pixelSnap, mesh_.snapVertex, screenHeight);
  drawn.indices = mesh_.indices;
  drawn.texture = mesh_.texture;
  if (drawn.localValid) {
    drawn.local = mesh_.vertices;
    drawn.pixelSnap = mesh_.pixelSnap;
    drawn.snapVertex = mesh_.snapVertex;
  }
  return true;
}

// Brings drawn_ up to date and returns whether it was written. `own` and `known` go in as the
// caller's OwnInputs result and are renewed after a real build, so callers must store the values
// they hold after this call.
bool UIRenderer::Refresh(Renderer& renderer, const UIDrawItem& item, Graphic& g, RectTransform& rt,
                         const std::vector<void*>& modifiers, SignatureHash& own, bool& known, float screenHeight) {
  Graphic::DrawnMesh& drawn = g.drawn_;
  // What the mesh is made from: the graphic's own inputs, its rect and place on screen,
  // its opacity, and where it is drawn.
  auto signature = [&] {
    // Reads `own` by reference, so the call at the end signs the renewed inputs, not those from
    // before the build.
    SignatureHash h = own;
    h.AddBits(rt.version());
    h.AddRect(rt.rect());
    h.AddFloat(item.alpha);
    h.AddFloat(item.canvasScale);
    h.AddBits(renderer.serial());
    h.AddFloat(screenHeight);
    return h.value;
  };
  if (known && drawn.valid && signature() == drawn.signature) return false;
  ++meshBuilds_;
  if (Rebuild(renderer, item, g, rt, modifiers, own, known, screenHeight)) {
    // Building may have made what it signs (a text's texture).
    own = {};
    std::uint64_t version = 0;
    bool checked = false;
    known = OwnInputs(g, modifiers, own, version, checked);
    if (drawn.localValid && known) {
      const Affine2 m = rt.localToWorld();
      drawn.localSignature =
          LocalSignature(own, rt.rect(), item, {std::hypot(m.a, m.b), std::hypot(m.c, m.d)}, renderer);
    }
    drawn.localValid = drawn.localValid && known;
  }
  // Without known inputs nothing could tell later that the mesh still holds, so it is not kept.
  drawn.valid = drawn.valid && known;
  if (drawn.valid) drawn.signature = signature();
  return true;
}

// The Ref and the plain pointer are kept side by side so that SpritesAsSeen can tell when the Ref
// no longer yields the same sprite. The generation stays 0 until Build or Patch fills it at its
// end.
void UIRenderer::RememberSprite(const Graphic& g) {
  Ref<Sprite> sprite = g.DrawnSprite();
  if (!sprite) return;
  for (const SpriteSeen& seen : sprites_)
    if (seen.pointer == sprite.get()) return;
  sprites_.push_back({sprite, sprite.get(), 0});
}

bool UIRenderer::SpritesAsSeen() const {
  // The pointers are compared first, so seen.pointer is followed only while the Ref still yields
  // it.
  for (const SpriteSeen& seen : sprites_)
    if (seen.sprite.get() != seen.pointer || seen.pointer->textureGeneration() != seen.generation) return false;
  return true;
}

// Whole-frame test, cheapest parts first: counts and sizes, then sprites, then the signatures of
// items that counts alone do not cover. The equal item count also keeps s.item a valid index.
bool UIRenderer::AtRest(Renderer& renderer, const std::vector<UIDrawItem>& items, std::uint64_t stamp,
                        std::uint64_t itemsVersion) {
  if (!batched_ || !restful_ || stamp != stamp_ || itemsVersion != itemsVersion_ || ChangeStamp::total() != changes_ ||
      renderer.serial() != rendererSerial_ || renderer.height() != rendererHeight_ || items.size() != seen_.size())
    return false;
  if (!SpritesAsSeen()) return false;
  for (const Signed& s : signed_) {
    const Graphic& g = *items[s.item].graphic;
    SignatureHash h;
    std::uint64_t version = 0;
    bool checked = false;
    if (!OwnInputs(g, g.gameObject()->ComponentsAs<IMeshModifier>(), h, version, checked) || h.value != s.inputs)
      return false;
  }
  return true;
}

// The flags are the caller's word that rects, item opacity and scale, or sprites are as recorded,
// which skips those comparisons. Graphic and clip are not compared here; Patch and Build see to
// them before calling.
bool UIRenderer::Unchanged(const UIDrawItem& item, const Seen& seen, const std::vector<void*>& modifiers,
                          bool treesAsSeen, bool itemsAsSeen, bool spritesAsSeen) const {
  if (seen.always || (seen.sprited && !spritesAsSeen)) return false;
  const Graphic& g = *item.graphic;
  // Most graphics have no modifiers: their count alone.
  if ((modifiers.empty() ? g.changeVersion() : Versions(g, modifiers)) != seen.version) return false;
  if (!itemsAsSeen && (item.alpha != seen.alpha || item.canvasScale != seen.canvasScale)) return false;
  if (!treesAsSeen) {
    const RectTransform* rt = g.rectTransform();
    if (!rt || rt->version() != seen.place || !(rt->rect() == seen.rect)) return false;
  }
  if (seen.checked) {
    // The item's index comes from the record's position in seen_, so a `checked` record must be an
    // element of it. Build passes records out of previous_ and therefore rejects checked ones
    // first.
    for (const Signed& s : signed_)
      if (s.item == static_cast<size_t>(&seen - seen_.data())) {
        SignatureHash h;
        std::uint64_t v = 0;
        bool checked = false;
        return OwnInputs(g, modifiers, h, v, checked) && h.value == s.inputs;
      }
  }
  return true;
}

void UIRenderer::Note(Seen& seen, const UIDrawItem& item, const RectTransform* rt) {
  seen.rt = rt;
  seen.alpha = item.alpha;
  seen.canvasScale = item.canvasScale;
  seen.place = rt ? rt->version() : 0;
  seen.rect = rt ? rt->rect() : Rect{};
}

// Updates changed items inside the existing batches. It returns false as soon as an item no longer
// fits its old span, call or order, and Draw then runs Build. Records and meshes refreshed by then
// can still be of use, as Build checks each again.
bool UIRenderer::Patch(Renderer& renderer, const std::vector<UIDrawItem>& items, bool treesAsSeen, bool itemsAsSeen) {
  if (!batched_ || items.size() != seen_.size() || renderer.serial() != rendererSerial_ ||
      renderer.height() != rendererHeight_)
    return false;
  // A sprite that made or lost a texture may be drawn by any of its images.
  const bool spritesAsSeen = SpritesAsSeen();
  bool spritesChanged = !spritesAsSeen;
  static const std::vector<void*> kNone;
  const float screenHeight = static_cast<float>(renderer.height());
  for (size_t i = 0; i < items.size(); ++i) {
    const UIDrawItem& item = items[i];
    Seen& seen = seen_[i];
    Graphic* g = item.graphic;
    // The plainest record (watched inputs, no modifiers) told without a call: most
    // items of a changed frame are not the ones that changed.
    if (itemsAsSeen && !seen.modified && !seen.always && !seen.checked && !(seen.sprited && !spritesAsSeen) &&
        g->changeVersion() == seen.version &&
        (treesAsSeen || (seen.rt && seen.rt->version() == seen.place && seen.rt->rect() == seen.rect)))
      continue;
    if (!itemsAsSeen && (g != seen.graphic || item.clip != seen.clip)) return false;
    // Another tree may have brought or taken modifiers.
    const std::vector<void*>& modifiers =
        seen.modified || !itemsAsSeen ? g->gameObject()->ComponentsAs<IMeshModifier>() : kNone;
    seen.modified = !modifiers.empty();
    if (Unchanged(item, seen, modifiers, treesAsSeen, itemsAsSeen, spritesAsSeen)) continue;

    SignatureHash own;
    bool checked = false;
    bool known = OwnInputs(*g, modifiers, own, seen.version, checked);
    RectTransform* rt = g->rectTransform();
    const bool drawable = rt && item.alpha > 0 && !(item.clip && (item.clip->width <= 0 || item.clip->height <= 0));
    Graphic::DrawnMesh& drawn = g->drawn_;
    if (drawable) {
      const bool rebuilt = Refresh(renderer, item, *g, *rt, modifiers, own, known, screenHeight);
      const bool shows = !drawn.indices.empty();
      if (shows != seen.drawn) return false;
      if (rebuilt && shows) {
        // Spans have no spare room, so the counts must match exactly.
        if (drawn.vertices.size() != seen.vertexCount || drawn.indices.size() != seen.indexCount) return false;
        if (drawn.texture != seen.texture) {
          // A texture of its own (a text drawn again) keeps the batches' shape while the
          // graphic is a call by itself and no neighbour would take it in.
          Call& call = calls_[seen.call];
          auto joins = [&](size_t k) { return calls_[k].texture == drawn.texture && calls_[k].clip == call.clip; };
          if (call.firstVertex != seen.firstVertex || call.vertexCount != seen.vertexCount ||
              (seen.call > 0 && joins(seen.call - 1)) || (seen.call + 1 < calls_.size() && joins(seen.call + 1)))
            return false;
          call.texture = drawn.texture;
          seen.texture = drawn.texture;
          // A Sent holds its own copy of the texture; vertices need no such step, being seen
          // through spans.
          if (!sendStale_) sent_[seen.call].texture = drawn.texture;
        }
        // The same shape: written over the old vertices in place.
        std::copy(drawn.vertices.begin(), drawn.vertices.end(), vertices_.begin() + static_cast<long>(seen.firstVertex));
        // For a graphic at vertex 12 in a call that starts at 8, base is 4.
        const int base = static_cast<int>(seen.firstVertex - calls_[seen.call].firstVertex);
        for (size_t k = 0; k < seen.indexCount; ++k) indices_[seen.firstIndex + k] = base + drawn.indices[k];
      }
    } else if (seen.drawn) {
      return false;
    }
    Note(seen, item, rt);
    // An item with `always` set is not skipped by Unchanged, and it keeps AtRest from replaying.
    seen.always = !known || (drawable && !drawn.valid);
    // The old signature goes first, so that the item does not end up with two entries.
    if (seen.checked) std::erase_if(signed_, [i](const Signed& s) { return s.item == i; });
    seen.checked = checked && known;
    if (seen.checked) signed_.push_back({i, own.value});
    // The list of sprites drawn changes only where a graphic drew another sprite.
    const Sprite* sprite = g->DrawnSprite().get();
    spritesChanged = spritesChanged || sprite != seen.sprite;
    seen.sprite = sprite;
    seen.sprited = sprite != nullptr;
  }
  if (spritesChanged) {
    // RememberSprite can add but not remove, so the list is filled from empty.
    sprites_.clear();
    for (const UIDrawItem& item : items) RememberSprite(*item.graphic);
  }
  restful_ = std::none_of(seen_.begin(), seen_.end(), [](const Seen& seen) { return seen.always; });
  // Read last, since building the meshes above may have given a sprite its texture.
  for (SpriteSeen& seen : sprites_) seen.generation = seen.pointer->textureGeneration();
  return true;
}

void UIRenderer::Build(Renderer& renderer, const std::vector<UIDrawItem>& items) {
  ++batchBuilds_;
  sendStale_ = true;
  // Graphics that were in the last batches and are certainly drawn as they were keep
  // their record and mesh: an item come or gone costs the batches, not every mesh's check.
  const bool reusable = batched_ && renderer.serial() == rendererSerial_ && renderer.height() == rendererHeight_;
  const bool spritesAsSeen = reusable && SpritesAsSeen();
  std::swap(previous_, seen_);
  // Placed vertices depend on the window height, so after a resize no record is taken over.
  if (!reusable) previous_.clear();
  size_t next = 0;
  vertices_.clear();
  indices_.clear();
  calls_.clear();
  seen_.clear();
  signed_.clear();
  sprites_.clear();
  batched_ = true;
  restful_ = true;
  const float screenHeight = static_cast<float>(renderer.height());
  for (size_t i = 0; i < items.size(); ++i) {
    const UIDrawItem& item = items[i];
    Graphic* g = item.graphic;
    const std::vector<void*>& modifiers = g->gameObject()->ComponentsAs<IMeshModifier>();
    RectTransform* rt = g->rectTransform();
    const bool drawable = rt && item.alpha > 0 && !(item.clip && (item.clip->width <= 0 || item.clip->height <= 0));
    // The same graphic further on in the last list (items keep their order).
    const Seen* old = nullptr;
    // The search goes on from the last match: with A B C D before and A C D now, A is found at 0,
    // C at 2 and D at 3. An item that is not found takes the full path, where Refresh may still
    // find its mesh good. The ID guards against a new graphic at an old address.
    for (size_t k = next; k < previous_.size(); ++k)
      if (previous_[k].graphic == g && previous_[k].id == g->GetInstanceID()) {
        old = &previous_[k];
        next = k + 1;
        break;
      }
    // Only the plainest records: watched inputs, no modifiers, a kept mesh.
    if (old && !old->modified && !old->checked && modifiers.empty() && old->clip == item.clip && g->drawn_.valid &&
        Unchanged(item, *old, modifiers, false, false, spritesAsSeen)) {
      // The inputs carry over, but the spans are new: Add fills them in and sets `drawn` again if
      // there is something to draw.
      Seen seen = *old;
      seen.drawn = false;
      if (drawable) {
        const Graphic::DrawnMesh& drawn = g->drawn_;
        Add(drawn.texture, PixelClip(renderer, item.clip), drawn.vertices, drawn.indices, seen);
      }
      RememberSprite(*g);
      seen.sprite = g->DrawnSprite().get();
      seen.sprited = seen.sprite != nullptr;
      seen_.push_back(seen);
      continue;
    }
    Seen seen{};
    seen.graphic = g;
    seen.id = g->GetInstanceID();
    seen.clip = item.clip;
    seen.modified = !modifiers.empty();
    SignatureHash own;
    bool checked = false;
    bool known = OwnInputs(*g, modifiers, own, seen.version, checked);
    // A graphic that is not drawn still counts: it may be drawn next frame.
    if (drawable) {
      // The mesh work is still skipped when the signature matches. `always` and the signature
      // stored below must be taken after this call.
      Refresh(renderer, item, *g, *rt, modifiers, own, known, screenHeight);
      const Graphic::DrawnMesh& drawn = g->drawn_;
      seen.always = !drawn.valid;
      Add(drawn.texture, PixelClip(renderer, item.clip), drawn.vertices, drawn.indices, seen);
    }
    seen.always = seen.always || !known;
    if (seen.always) restful_ = false;
    seen.checked = checked && known;
    if (seen.checked) signed_.push_back({i, own.value});
    Note(seen, item, rt);
    RememberSprite(*g);
    seen.sprite = g->DrawnSprite().get();
    seen.sprited = seen.sprite != nullptr;
    seen_.push_back(seen);
  }
  for (SpriteSeen& seen : sprites_) seen.generation = seen.pointer->textureGeneration();
}

void UIRenderer::Draw(Renderer& renderer, const std::vector<UIDrawItem>& items, std::uint64_t stamp,
                      std::uint64_t itemsVersion) {
  if (AtRest(renderer, items, stamp, itemsVersion)) {
    ++replays_;
  } else {
    // With the same trees and rects only written graphics can differ; with the same
    // items, no opacity or scale.
    if (!Patch(renderer, items, stamp == stamp_, itemsVersion == itemsVersion_)) Build(renderer, items);
    stamp_ = stamp;
    itemsVersion_ = itemsVersion;
    // Read after the work, so that counts raised while building meshes do not pass for changes in
    // the next frame.
    changes_ = ChangeStamp::total();
    rendererSerial_ = renderer.serial();
    rendererHeight_ = renderer.height();
  }
  Send(renderer);
}

}  // namespace Engine
