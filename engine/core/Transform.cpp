/*
 * Works out world poses by walking the parent links from a transform up to its root, and stamps
 * what moved so readers can skip the rest. A change ends in Touch, which takes a new number from
 * one global clock; version() is the largest number along the chain, and position() keeps its
 * result until that number changes. Changes of parent or sibling order also go to TreeChanged,
 * which runs on a second clock.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"

namespace Engine {

REGISTER_COMPONENT(Transform, "Transform");

namespace {
unsigned long long g_transformClock = 0;
unsigned long long g_worldTouches = 0;
bool g_listenForTouches = false;
// Never freed: transforms and the world renderer may go after static destruction began.
std::vector<Transform*>& Touched() {
  static auto* touched = new std::vector<Transform*>;
  return *touched;
}
}  // namespace

void Transform::Retrig(float degrees, TurnCache& cache) {
  const float rad = degrees * Mathf::Deg2Rad;
  cache = {std::bit_cast<std::uint32_t>(degrees), true, std::cos(rad), std::sin(rad)};
}

void Transform::CountDrawables(int delta) {
  drawables_ += delta;
  for (Transform* t = this; t; t = t->parent_) t->drawablesBelow_ += delta;
}

// Follows parent_, so it must run with -1 before the link is cut and with 1 after the new one is
// set. A subtree holding 3 drawables then takes 3 off the old ancestors and adds 3 to the new.
void Transform::CountBelowOnAncestors(int sign) {
  if (drawablesBelow_ == 0) return;
  for (Transform* t = parent_; t; t = t->parent_) t->drawablesBelow_ += sign * drawablesBelow_;
}

void Transform::Touch() {
  version_ = ++g_transformClock;
  if (!isRect_) g_worldTouches = version_;
  for (Transform* t = this; t; t = t->parent_) t->treeTouched_ = version_;
  if (g_listenForTouches && !isRect_ && !touchListed_) {
    touchListed_ = true;
    Touched().push_back(this);
  }
  OnTransformChanged();
}

Transform::~Transform() {
  // The list holds raw pointers, and TakeTouched writes through them. A list already handed out by
  // TakeTouched is not cleaned here.
  if (touchListed_) std::erase(Touched(), this);
}

void Transform::ListenForTouches(bool listen) {
  g_listenForTouches = listen;
  if (!listen) {
    // Emptying the list through a throwaway vector also clears the touchListed_ flags; one left
    // set would keep its transform off the list when listening starts again.
    std::vector<Transform*> dropped;
    TakeTouched(dropped);
  }
}

void Transform::TakeTouched(std::vector<Transform*>& into) {
  into.clear();
  into.swap(Touched());
  for (Transform* t : into) t->touchListed_ = false;
}

namespace {
unsigned long long g_treeClock = 0;
}  // namespace

void Transform::TreeChanged(const Transform* t) {
  const unsigned long long now = ++g_treeClock;
  for (; t; t = t->parent_) t->treeVersion_ = now;
}

unsigned long long Transform::worldTouches() { return g_worldTouches; }
unsigned long long Transform::treeChanges() { return g_treeClock; }

unsigned long long Transform::version() const {
  // Every change of a version or of a parent link moves the clock on: while it stands
  // still, the last answer holds.
  if (versionAt_ == g_transformClock) return versionKept_;
  // With versions 5 here, 9 on the parent and 2 above it, the answer is 9. A touch elsewhere moves
  // the clock to 10, so the next call walks again and still finds 9.
  unsigned long long v = version_;
  for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
  versionKept_ = v;
  versionAt_ = g_transformClock;
  return v;
}

namespace {
// Compared as bits, since == would take 0 and -0 for equal and a NaN for a change at each write.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameBits(Vector3 a, Vector3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }
}  // namespace

// A world transform given the very value it holds is left as it is: what reads it
// (bodies, colliders, bounds, the camera) would find nothing changed, and a camera or
// body set each frame to where it stands would otherwise look moved every frame. UI
// rects still hear every write: their anchored position follows each one.
void Transform::SetLocalPosition(Vector3 p) {
  if (!isRect_ && SameBits(p, localPosition_)) return;
  localPosition_ = p;
  Touch();
}

void Transform::SetLocalEulerZ(float degrees) {
  if (!isRect_ && SameBits(degrees, localAngle_)) return;
  localAngle_ = degrees;
  Touch();
}

void Transform::SetLocalScale(Vector3 s) {
  if (!isRect_ && SameBits(s, localScale_)) return;
  localScale_ = s;
  Touch();
}

void Transform::TransformPoints(Vector3* points, int count) const {
  for (const Transform* t = this; t; t = t->parent_) {
    // The cosine and sine are looked up once per link, not per point. Point (1, 0) under scale 2,
    // a 90 degree turn and position (5, 0) goes to (2, 0), then (0, 2), then (5, 2).
    const TurnCache& turn = TurnBy(t->localAngle_, t->turn_);
    const float c = turn.cos, s = turn.sin;
    const Vector3 scale = t->localScale_, by = t->localPosition_;
    for (int i = 0; i < count; ++i) points[i] = StepOut(Vector3::Scale(points[i], scale), c, s, by);
  }
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Undone from the root down: the chain is gathered first, deep ones a part at a time.
  constexpr int kDepth = 32;
  const Transform* chain[kDepth];
  int n = 0;
  const Transform* t = this;
  for (; t && n < kDepth; t = t->parent_) chain[n++] = t;
  // In a chain of 40 the first 32 links are gathered here and the recursion undoes the 8 nearest
  // the root first, so p arrives in the space the gathered links start from.
  Vector3 p = t ? t->InverseTransformPoint(world) : world;
  // Keeps a zero scale from becoming a division by zero; a scale below 1e-9 in size divides as
  // +1e-9, whatever its sign.
  auto safe = [](float v) { return std::fabs(v) < 1e-9f ? 1e-9f : v; };
  while (n > 0) {
    const Transform* c = chain[--n];
    // The reverse of StepOut's order: move back, turn back, then unscale. The negative angle has
    // its own cache, so it does not push out the forward one.
    p = Turn(p - c->localPosition_, -c->localAngle_, c->unturn_);
    p = {p.x / safe(c->localScale_.x), p.y / safe(c->localScale_.y), p.z / safe(c->localScale_.z)};
  }
  return p;
}

Vector3 Transform::TransformDirection(Vector3 local) const { return Turn(local, eulerZ(), worldTurn_); }

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  // The 1 added keeps a chain of version 0 apart from the 0 that marks nothing kept.
  const unsigned long long key = version() + 1;
  if (positionKey_ != key) {
    position_ = parent_->TransformPoint(localPosition_);
    positionKey_ = key;
  }
  return position_;
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

float Transform::eulerZ() const {
  float angle = localAngle_;
  for (const Transform* t = parent_; t; t = t->parent_) angle += t->localAngle_;
  return angle;
}

void Transform::SetEulerZ(float degrees) {
  float parentAngle = parent_ ? parent_->eulerZ() : 0.0f;
  SetLocalEulerZ(degrees - parentAngle);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
  return s;
}

Vector3 Transform::right() const { return Turn({1, 0, 0}, eulerZ(), worldTurn_); }
Vector3 Transform::up() const { return Turn({0, 1, 0}, eulerZ(), worldTurn_); }

void Transform::DetachFromParent() {
  if (!parent_) return;
  // These two walk up parent_, so they must come before the link is cleared.
  TreeChanged(this);
  CountBelowOnAncestors(-1);
  // Its world pose is its own from now on: what was kept for the old chain is stale.
  version_ = ++g_transformClock;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read while the old chain is still linked; after the detach they would give other values.
  Vector3 worldPos = position();
  float worldAngle = eulerZ();
  Vector3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  CountBelowOnAncestors(1);
  TreeChanged(this);
  if (worldPositionStays) {
    localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
    localAngle_ = worldAngle - (parent ? parent->eulerZ() : 0.0f);
    Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
    auto safe = [](float v) { return std::fabs(v) < 1e-9f ? 1e-9f : v; };
    localScale_ = {worldScale.x / safe(ps.x), worldScale.y / safe(ps.y), worldScale.z / safe(ps.z)};
  }
  // Comes after the new link, so the new ancestors get the treeTouched_ stamp too.
  Touch();
  GameObject* go = gameObject();
  if (parent) go->SetSceneRecursive(parent->gameObject()->scene());
  bool wasActive = go->activeInHierarchy();
  go->RefreshActiveInHierarchy();
  if (wasActive != go->activeInHierarchy() && !Runtime::Get().inBatch()) Runtime::Get().RefreshActivation(*go);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Each name is matched against direct children in sibling order, and the first hit is final: a
// second child of the same name is not tried if the rest of the path fails. An empty path gives
// this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : cur->children_)
      if (child->gameObject()->name() == name && !child->gameObject()->destroyQueued_) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  // Taken out first, so the index counts the remaining siblings: in A, B, C, moving A to 2 gives
  // B, C, A.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  TreeChanged(this);
  Touch();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::Describe(Fields& fields) {
  float rotation = localAngle_;
  fields("position", localPosition_)("rotation", rotation)("scale", localScale_);
  // Reading writes the fields directly, past the setters, so a single Touch reports the change.
  if (fields.reading()) {
    localAngle_ = rotation;
    Touch();
  }
}

}  // namespace Engine
