/*
 * Breaks an object into loose bodies cut from its outline. GenerateFragments takes the cut from a
 * process-wide cache and dresses one pooled object per piece; Explode places those at the object's
 * present pose, hands them its motion and starts the timed clean-up. fragments_ and centroids_ run
 * in parallel, so they are filled and cleared together. exploded_ is never set back, so one
 * instance breaks once.
 */
#include "engine/physics/Explodable.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/FragmentPool.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Affine2.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

REGISTER_COMPONENT(Explodable, "Engine.Explodable");

namespace {

// A cut is pure geometry, the same for every copy of one obstacle: it is made once per
// sprite, scale, outline, count and seed, and its pieces' art is defined as sprites.
struct CachedPiece {
  std::vector<Vector2> outline;
  Vector2 centroid;
  float area = 0;
  std::string spritePath;
};

// Entries are never removed, and an unordered_map keeps its elements in place when it grows, so
// the references CutFor returns stay valid.
std::unordered_map<std::string, std::vector<CachedPiece>>& CutCache() {
  static std::unordered_map<std::string, std::vector<CachedPiece>> cache;
  return cache;
}

// Every digit a float holds: two outlines that differ only past a rounded key would share
// whichever cut the process made first.
void Append(std::string& key, float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g,", static_cast<double>(v));
  key += buffer;
}

const std::vector<CachedPiece>& CutFor(const std::vector<Vector2>& outline, int count, int seed, const Sprite* sprite,
                                       Vector2 scale) {
  // Without a sprite, at scale (1, 2), the key starts "-|1,2,"; the outline's coordinates follow,
  // and count 8 with seed 1 ends it in "|8|1".
  std::string key = sprite ? sprite->path() : std::string("-");
  key += '|';
  Append(key, scale.x);
  Append(key, scale.y);
  for (Vector2 p : outline) {
    Append(key, p.x);
    Append(key, p.y);
  }
  key += '|' + std::to_string(count) + '|' + std::to_string(seed);
  auto& cache = CutCache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  std::vector<CachedPiece> cached;
  // The cache only grows, so its size is a number no earlier cut has used and sprite paths cannot
  // collide.
  const std::string base = "ShatterFragments/" + std::to_string(cache.size()) + "/";
  int index = 0;
  for (FragmentPiece& piece : FragmentCutter::Cut(outline, count, static_cast<std::uint32_t>(seed), sprite, scale)) {
    CachedPiece c{std::move(piece.outline), piece.centroid, piece.area, {}};
    if (!piece.art.empty()) {
      // Sprite space has its origin at the bottom left of the art's box.
      const Affine2 shift = Affine2::Translate(-piece.artMin);
      for (VectorShape& shape : piece.art) shape.path.Transform(shift);
      c.spritePath = base + std::to_string(index);
      // The piece's own origin as a fraction of the art's box: a box from (-1, -0.5) sized (4, 2)
      // gives (0.25, 0.25).
      const Vector2 pivot{-piece.artMin.x / piece.artSize.x, -piece.artMin.y / piece.artSize.y};
      Sprite::Define(c.spritePath, piece.artSize, std::move(piece.art), pivot);
    }
    cached.push_back(std::move(c));
    ++index;
  }
  return cache.emplace(std::move(key), std::move(cached)).first->second;
}

Vector2 Rotate(Vector2 v, float degrees) {
  const float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

void Explodable::FindParts() {
  if (!_renderer) _renderer = GetComponent<SpriteRenderer>();
  if (!_collider) _collider = GetComponent<Collider2D>();
}

void Explodable::Start() {
  FindParts();
  if (prepareOnStart && fragments_.empty()) GenerateFragments();
}

// The outline in the object's axes with scale applied but no rotation, which Explode adds later. A
// collider that is neither box nor polygon falls through to the sprite's rectangle; with no sprite
// either, the result is empty.
std::vector<Vector2> Explodable::Outline() const {
  const Vector3 s = transform()->lossyScale();
  const Vector2 scale{s.x, s.y};
  std::vector<Vector2> local;
  if (auto* box = dynamic_cast<BoxCollider2D*>(_collider.get())) {
    const Vector2 h = box->size() * 0.5f, o = box->offset();
    local = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
  } else if (auto* polygon = dynamic_cast<PolygonCollider2D*>(_collider.get())) {
    for (Vector2 p : polygon->points()) local.push_back(p + polygon->offset());
  } else if (_renderer && _renderer->sprite) {
    const Vector2 size = _renderer->sprite->size(), pivot = _renderer->sprite->pivot();
    // Size (2, 4) with pivot (0.5, 0) gives the corner (-1, 0), so the rectangle reaches to (1,
    // 4).
    const Vector2 lo{-pivot.x * size.x, -pivot.y * size.y};
    local = {lo, {lo.x + size.x, lo.y}, {lo.x + size.x, lo.y + size.y}, {lo.x, lo.y + size.y}};
  }
  for (Vector2& p : local) p = {p.x * scale.x, p.y * scale.y};
  return local;
}

void Explodable::GenerateFragments() {
  FindParts();
  // Pieces already held are kept, so a new count or seed takes effect only after DeleteFragments.
  if (!fragments_.empty()) return;
  FragmentPool* pool = FragmentPool::For(gameObject()->scene());
  if (!pool) return;
  const Vector3 s = transform()->lossyScale();
  const Sprite* sprite = _renderer ? _renderer->sprite.get() : nullptr;
  const std::vector<CachedPiece>& pieces = CutFor(Outline(), fragmentCount, seed, sprite, {s.x, s.y});
  float totalArea = 0;
  for (const CachedPiece& piece : pieces) totalArea += piece.area;
  // Stops an empty cut before anything leaves the pool, and keeps the division below from meeting
  // zero.
  if (totalArea <= 0) return;
  auto* ownBody = GetComponent<Rigidbody2D>();
  const float mass = fragmentMass > 0 ? fragmentMass : (ownBody ? ownBody->mass() : 1.0f);
  for (const CachedPiece& piece : pieces) {
    GameObject* fragment = pool->Take();
    fragment->SetLayer(fragmentLayer);
    auto* body = fragment->GetComponent<Rigidbody2D>();
    // Mass is shared by area: 4 over areas 1 and 3 gives 1 and 3. The floor keeps slivers from
    // becoming almost massless, so the sum can slightly exceed the total.
    body->SetMass(std::max(mass * piece.area / totalArea, 0.01f));
    body->SetGravityScale(1);
    body->SetAngularDrag(0.5f);
    fragment->GetComponent<PolygonCollider2D>()->SetPoints(piece.outline);
    auto* art = fragment->GetComponent<SpriteRenderer>();
    // Assigned even without art, so that no sprite left on a pooled object shows.
    art->sprite = piece.spritePath.empty() ? nullptr : Resources::Load<Sprite>(piece.spritePath);
    if (_renderer) {
      art->color = _renderer->color;
      art->sortingOrder = _renderer->sortingOrder;
      art->sortingLayerName = _renderer->sortingLayerName;
    }
    fragments_.push_back(fragment);
    centroids_.push_back(piece.centroid);
  }
}

int Explodable::Explode() {
  FindParts();
  if (exploded_) return 0;
  if (fragments_.empty() && allowRuntimeFragmentation) GenerateFragments();
  if (fragments_.empty()) return 0;
  exploded_ = true;
  // The pose is read at the break, since the object may have moved or turned after its pieces were
  // prepared.
  const Vector2 origin = transform()->position();
  const float angle = transform()->eulerZ();
  auto* ownBody = GetComponent<Rigidbody2D>();
  int loose = 0;
  for (size_t i = 0; i < fragments_.size(); ++i) {
    GameObject* fragment = fragments_[i].get();
    if (!fragment) continue;
    // With the object at (5, 5) turned by 90 degrees, a centroid of (1, 0) lands at (5, 6).
    const Vector2 at = origin + Rotate(centroids_[i], angle);
    fragment->transform()->SetPosition({at.x, at.y, 0});
    fragment->transform()->SetLocalEulerZ(angle);
    fragment->SetActive(true);
    auto* body = fragment->GetComponent<Rigidbody2D>();
    body->SetPosition(at);
    body->SetRotation(angle);
    // Taken at the piece's own position, so a spinning object throws its outer pieces faster than
    // its inner ones.
    body->SetVelocity(ownBody ? ownBody->GetPointVelocity(at) : Vector2{});
    body->SetAngularVelocity(ownBody ? ownBody->angularVelocity() : 0);
    ++loose;
  }
  // Only the parts are switched off. Deactivating the whole object would run OnDisable, which
  // takes the pieces back at once now that exploded_ is set.
  if (_renderer) _renderer->SetEnabled(false);
  if (_collider) _collider->SetEnabled(false);
  StartCoroutine(ClearRoutine(static_cast<float>(clearTime)));
  return loose;
}

Routine Explodable::ClearRoutine(float seconds) {
  co_await WaitForSeconds{seconds};
  // The pieces go first; when destroying the object reaches OnDestroy, the lists are already empty
  // and nothing is returned twice.
  DeleteFragments();
  Destroy(gameObject());
}

void Explodable::DeleteFragments() {
  FragmentPool* pool = nullptr;
  for (Ref<GameObject>& ref : fragments_) {
    GameObject* fragment = ref.get();
    if (!fragment) continue;
    // The pool is found through the parent of the first fragment still alive, then reused for the
    // others. Fragments without one are destroyed instead.
    if (!pool) {
      Transform* holder = fragment->transform()->parent();
      pool = holder ? holder->gameObject()->GetComponent<FragmentPool>() : nullptr;
    }
    if (pool)
      pool->Return(fragment);
    else
      Destroy(fragment);
  }
  fragments_.clear();
  centroids_.clear();
}

// An object disabled before it broke keeps its prepared pieces for later; OnDestroy hands those
// back.
void Explodable::OnDisable() {
  // An obstacle that goes away (a pool takes it back, its scene unloads) takes its
  // flying pieces with it.
  if (exploded_) DeleteFragments();
}

void Explodable::OnDestroy() { DeleteFragments(); }

void Explodable::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("clearTime", clearTime)("allowRuntimeFragmentation", allowRuntimeFragmentation)("fragmentCount", fragmentCount)(
      "seed", seed)("fragmentLayer", fragmentLayer)("fragmentMass", fragmentMass)("prepareOnStart", prepareOnStart);
}

}  // namespace Engine
