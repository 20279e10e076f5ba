/*
 * Flattens the trees of the active canvases into a list of graphics, each with the opacity, clip
 * and scale it inherits. Collect walks the trees through Build and Visit only when Current finds
 * the kept roots out of date; otherwise it reuses the nodes and entries and at most recomputes
 * their states. Two early exits leave `out` untouched: one when the change counters match the last
 * call, a later one when the recomputed states equal the previous ones.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SignatureHash.h"

namespace Engine {

namespace {
// Rects that don't overlap give a size of zero, not a negative one: x from 0 to 10 against 20 to
// 30 gives x0 = 20, x1 = 10 and a width of max(0, -10) = 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

bool UIDrawList::Current(const std::vector<Canvas*>& canvases) const {
  if (!built_) return false;
  size_t i = 0;
  for (Canvas* canvas : canvases) {
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    if (i >= roots_.size() || roots_[i].canvas != canvas || roots_[i].tree != canvas->transform()->treeVersion())
      return false;
    ++i;
  }
  // Fewer active canvases than kept roots also means a new walk is due.
  return i == roots_.size();
}

void UIDrawList::Build(const std::vector<Canvas*>& canvases) {
  ++walks_;
  built_ = true;
  roots_.clear();
  nodes_.clear();
  entries_.clear();
  for (Canvas* canvas : canvases) {
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    roots_.push_back({canvas, canvas->transform()->treeVersion()});
    Node root;
    root.canvas = canvas;
    nodes_.push_back(std::move(root));
    Visit(canvas->transform(), static_cast<int>(nodes_.size()) - 1, true);
  }
}

void UIDrawList::Collect(const std::vector<Canvas*>& canvases, std::vector<UIDrawItem>& out) {
  const bool rebuilt = !Current(canvases);
  if (rebuilt) Build(canvases);
  SignatureHash stamp;
  stamp.AddBits(RectTransform::rectClock());
  for (const Root& root : roots_) {
    stamp.AddPointer(root.canvas);
    stamp.AddBits(root.tree);
    stamp.AddBits(root.canvas->transform()->treeTouched());
    stamp.AddBits(root.canvas->transform()->version());
    stamp.AddFloat(root.canvas->scaleFactor());
  }
  // Nothing that the states are made from changed (trees, rects, scales, groups): the
  // items handed out last time stand.
  const std::uint64_t changes = ChangeStamp::total();
  // The address and size of `out` are part of the test because the caller owns the vector: a
  // different one has to be filled even when nothing changed.
  if (!rebuilt && filled_ == &out && out.size() == entries_.size() && stamp.value == stamp_ && changes == changes_)
    return;
  stamp_ = stamp.value;
  changes_ = changes;
  // Nodes come parents first.
  std::swap(states_, previousStates_);
  states_.resize(nodes_.size());
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const Node& n = nodes_[i];
    State state;
    if (n.parent >= 0) {
      state = states_[static_cast<size_t>(n.parent)];
    } else {
      state.canvasScale = n.canvas->scaleFactor();
    }
    for (CanvasGroup* group : n.groups) {
      // A parent opacity of 0.5 and a group's 0.5 give 0.25; with `ignoreParentGroups` the result
      // is 0.5. The clip is inherited either way.
      if (group->ignoreParentGroups) {
        state.alpha = group->alpha;
        state.blocksRaycasts = group->blocksRaycasts;
      } else {
        state.alpha *= group->alpha;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
      }
    }
    if (n.maskRect) {
      Rect r = n.maskRect->worldRect();
      state.clip = state.clip ? Intersect(*state.clip, r) : r;
    }
    states_[i] = std::move(state);
  }
  // A screen at rest: the same items as handed out last time, already in `out`.
  if (!rebuilt && filled_ == &out && out.size() == entries_.size() && states_ == previousStates_) return;
  filled_ = &out;
  ++itemsVersion_;
  out.clear();
  out.reserve(entries_.size());
  for (const Entry& e : entries_) {
    const State& s = states_[static_cast<size_t>(e.node)];
    out.push_back({e.graphic, s.alpha, s.blocksRaycasts, s.clip, s.canvasScale});
  }
}

void UIDrawList::Visit(Transform* t, int node, bool isRoot) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  // A disabled nested canvas hides its whole subtree. Build has already checked the root canvases.
  if (!isRoot)
    if (Canvas* nested = go->GetComponent<Canvas>(); nested && !nested->enabled()) return;
  // The object's remembered lists: a walk makes no list of its own per object.
  const std::vector<void*>& groups = go->ComponentsAs<CanvasGroup>();
  bool grouped = false;
  // The list holds pairs, and the second pointer of each is the one to cast to the requested type;
  // hence the steps of two.
  for (size_t i = 0; i + 1 < groups.size(); i += 2)
    if (static_cast<CanvasGroup*>(groups[i + 1])->enabled()) grouped = true;
  RectTransform* maskRect = nullptr;
  if (RectMask2D* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) maskRect = AsRect(t);
  if (grouped || maskRect) {
    Node n;
    n.parent = node;
    for (size_t i = 0; i + 1 < groups.size(); i += 2)
      if (auto* group = static_cast<CanvasGroup*>(groups[i + 1]); group->enabled()) n.groups.push_back(group);
    n.maskRect = maskRect;
    nodes_.push_back(std::move(n));
    // From here on the object's own graphics and its children use the new node, so a mask also
    // clips the graphics on its own object.
    node = static_cast<int>(nodes_.size()) - 1;
  }
  const std::vector<void*>& graphics = go->ComponentsAs<Graphic>();
  for (size_t i = 0; i + 1 < graphics.size(); i += 2)
    if (auto* g = static_cast<Graphic*>(graphics[i + 1]); g->enabled()) entries_.push_back({g, node});
  for (int i = 0; i < t->childCount(); ++i) Visit(t->GetChild(i), node, false);
}

}  // namespace Engine
