#include "engine/ui/UIDrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

void UIDrawList::Collect(const std::vector<Canvas*>& canvases, std::vector<UIDrawItem>& out) {
  out.clear();
  for (Canvas* canvas : canvases) {
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    State state;
    state.canvasScale = canvas->scaleFactor();
    Visit(canvas->transform(), state, true, out);
  }
}

void UIDrawList::Visit(Transform* t, State state, bool isRoot, std::vector<UIDrawItem>& out) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  if (!isRoot)
    if (Canvas* nested = go->GetComponent<Canvas>(); nested && !nested->enabled()) return;
  for (CanvasGroup* group : go->GetComponents<CanvasGroup>()) {
    if (!group->enabled()) continue;
    if (group->ignoreParentGroups) {
      state.alpha = group->alpha;
      state.blocksRaycasts = group->blocksRaycasts;
    } else {
      state.alpha *= group->alpha;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
  }
  if (RectMask2D* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) {
    if (auto* rt = AsRect(t)) {
      Rect r = rt->worldRect();
      state.clip = state.clip ? Intersect(*state.clip, r) : r;
    }
  }
  for (Graphic* g : go->GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    out.push_back({g, state.alpha, state.blocksRaycasts, state.clip, state.canvasScale});
  }
  for (int i = 0; i < t->childCount(); ++i) Visit(t->GetChild(i), state, false, out);
}

}  // namespace Engine
