#pragma once
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {

// Position, z rotation and scale, relative to the parent. World values are composed
// on demand, one parent at a time in the same order every time, so a point gives the
// same bits however it is asked for; the world position is kept until the chain moves.
class Transform : public Component {
 public:
  Transform() = default;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Vector3 position() const;
  void SetPosition(Vector3 p);

  // z angles in degrees.
  float localEulerZ() const { return localAngle_; }
  void SetLocalEulerZ(float degrees);
  float eulerZ() const;
  void SetEulerZ(float degrees);
  Quaternion rotation() const { return Quaternion::Euler(0, 0, eulerZ()); }
  void SetRotation(Quaternion q) { SetEulerZ(q.zAngle()); }
  Quaternion localRotation() const { return Quaternion::Euler(0, 0, localAngle_); }
  void SetLocalRotation(Quaternion q) { SetLocalEulerZ(q.zAngle()); }
  Vector3 eulerAngles() const { return {0, 0, eulerZ()}; }
  Vector3 localEulerAngles() const { return {0, 0, localAngle_}; }

  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  Vector3 lossyScale() const;

  Vector3 right() const;
  Vector3 up() const;

  Vector3 TransformPoint(Vector3 local) const {
    for (const Transform* t = this; t; t = t->parent_) {
      const TurnCache& turn = TurnBy(t->localAngle_, t->turn_);
      local = StepOut(Vector3::Scale(local, t->localScale_), turn.cos, turn.sin, t->localPosition_);
    }
    return local;
  }
  // TransformPoint of each of `count` points, in one walk up the parents.
  void TransformPoints(Vector3* points, int count) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  // Whether neither it nor any ancestor turns or mirrors x or y: TransformPoint then moves
  // each world axis with its own local axis only and never reverses it, so the world box
  // of some points is the box whose corners are their local box's corners mapped.
  bool Unturned() const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->localAngle_ != 0 || !(t->localScale_.x > 0) || !(t->localScale_.y > 0)) return false;
    return true;
  }
  Vector3 TransformDirection(Vector3 local) const;

  void Translate(Vector3 delta) { SetPosition(position() + delta); }
  void Rotate(float degrees) { SetLocalEulerZ(localAngle_ + degrees); }

  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  // A descendant by a path of child names ("Center/Txt_Message"); null when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  // Bumped on every change of this transform or an ancestor's; bodies and layout use
  // it to notice moves made by game code.
  unsigned long long version() const;
  // Moves on whenever an object at or below this one gains or loses a component, changes
  // its activity, a behaviour's enabled state, its parent or its sibling order: what the
  // UI draws is made from these, and is made again only when its canvas's says so.
  unsigned long long treeVersion() const { return treeVersion_; }
  // Engine use: something of the above changed for the object of `t`.
  static void TreeChanged(const Transform* t);
  // The latest version() of this transform and those below it: unchanged, nothing at or
  // below it has moved (its ancestors' moves show in version()).
  unsigned long long treeTouched() const { return treeTouched_; }
  // Whether it is a UI rect (RectTransform), known without a cast.
  bool isRect() const { return isRect_; }
  // Engine use, for passes that can skip a frame in which nothing moved: the version of
  // the latest change to any transform that is not a UI rect, and a count of changes to
  // the shape of any tree (parents, components, activity).
  static unsigned long long worldTouches();
  static unsigned long long treeChanges();
  // Engine use: the latest version of this transform and those above it up to `top`,
  // `top` itself left out (what moved it relative to `top`); false when `top` is not
  // above it (null `top`: up to the root).
  bool VersionBelow(const Transform* top, unsigned long long& version) const {
    unsigned long long v = 0;
    const Transform* t = this;
    for (; t && t != top; t = t->parent_) v = v > t->version_ ? v : t->version_;
    version = v;
    return t == top;
  }
  // Engine use: how many of its object's drawables the world renderer lists, so that a
  // walk over moved trees looks up only the objects that have some.
  void CountDrawables(int delta);
  bool hasDrawables() const { return drawables_ > 0; }
  // Whether it or anything below it has some: a walk can leave out the rest.
  bool hasDrawablesBelow() const { return drawablesBelow_ > 0; }
  // Whether it or an ancestor is a UI rect.
  bool UnderRect() const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->isRect_) return true;
    return false;
  }

  void Describe(Fields& fields) override;

  ~Transform() override;

  // Engine use: while listening, world transforms that change are listed (once each
  // until taken), so the world renderer revisits only what moved.
  static void ListenForTouches(bool listen);
  static void TakeTouched(std::vector<Transform*>& into);
  // Engine use, for walks over trees of touched transforms: true the first time it is
  // asked with this `pass`, false after, so a subtree already walked is not walked again.
  bool FirstVisit(unsigned long long pass) {
    if (visitPass_ == pass) return false;
    visitPass_ = pass;
    return true;
  }

 protected:
  virtual void OnTransformChanged() {}
  // Set by UI rects, which are laid out every frame and never drawn by the world: their
  // changes are not listed.
  bool isRect_ = false;

 private:
  friend class GameObject;
  friend class Runtime;
  void Touch();
  void DetachFromParent();

  // The cosine and sine of the last angle a transform turned points by, kept with the
  // angle's exact bits: most frames turn by the same angles as the last, and the values
  // are the ones the functions give for those bits, so results stay the same to the bit.
  struct TurnCache {
    std::uint32_t bits = 0;
    bool valid = false;
    float cos = 1, sin = 0;
  };
  // `degrees` turned by with `cache`'s values, worked out again when the angle changed.
  static const TurnCache& TurnBy(float degrees, TurnCache& cache) {
    if (std::bit_cast<std::uint32_t>(degrees) != cache.bits || !cache.valid) Retrig(degrees, cache);
    return cache;
  }
  static Vector3 Turn(Vector3 v, float degrees, TurnCache& cache) {
    const TurnCache& turn = TurnBy(degrees, cache);
    const float c = turn.cos, s = turn.sin;
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
  }
  // One transform's step of TransformPoint for a point already scaled: turned by the
  // cosine and sine, then moved by `by`.
  static Vector3 StepOut(Vector3 scaled, float c, float s, Vector3 by) {
    return {scaled.x * c - scaled.y * s + by.x, scaled.x * s + scaled.y * c + by.y, scaled.z + by.z};
  }
  static void Retrig(float degrees, TurnCache& cache);
  // Moves this subtree's drawable count on to or off its ancestors.
  void CountBelowOnAncestors(int sign);

  Vector3 localPosition_;
  float localAngle_ = 0;
  mutable TurnCache turn_, unturn_, worldTurn_;  // by localAngle_, by -localAngle_, by eulerZ()
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  unsigned long long version_ = 0;
  mutable unsigned long long treeVersion_ = 0;
  unsigned long long treeTouched_ = 0;
  bool touchListed_ = false;
  int drawables_ = 0;
  int drawablesBelow_ = 0;  // drawables_ of it and all below it
  unsigned long long visitPass_ = 0;
  // position() as of the chain's version `positionKey_ - 1` (0: not kept).
  mutable Vector3 position_;
  mutable unsigned long long positionKey_ = 0;
  // version() as of the transform clock's reading `versionAt_`.
  mutable unsigned long long versionKept_ = 0;
  mutable unsigned long long versionAt_ = ~0ull;
};

}  // namespace Engine

#define TR_TRANSFORM_DEFINED
#include "engine/core/GameObjectInline.h"
