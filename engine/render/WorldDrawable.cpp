#include "engine/render/WorldDrawable.h"

#include "engine/core/Fields.h"
#include "engine/core/Runtime.h"
#include "engine/render/WorldRenderer.h"

namespace Engine {

namespace {
unsigned long long g_drawableSequence = 0;
}  // namespace

WorldDrawable::WorldDrawable() : sequence_(++g_drawableSequence) {}

WorldDrawable::~WorldDrawable() {
  // Freed while still listed (its object went without being disabled): the renderer must
  // not keep the pointer. Its transform may be freed already: it is not counted down.
  countedOn_ = nullptr;
  if (renderer_) renderer_->RemoveDrawable(this);
}

void WorldDrawable::OnEnable() { Runtime::Get().GetSubsystem<WorldRenderer>().AddDrawable(this); }

// The renderer it joined, which need not be the current runtime's by now.
void WorldDrawable::OnDisable() {
  if (renderer_) renderer_->RemoveDrawable(this);
}

void WorldDrawable::MarkBoundsDirty() {
  if (renderer_) renderer_->MarkDirty(this);
}

void WorldDrawable::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("sortingOrder", sortingOrder)("sortingLayerName", sortingLayerName);
}

}  // namespace Engine
