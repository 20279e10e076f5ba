#include "engine/render/WorldDrawable.h"

#include "engine/core/Fields.h"
#include "engine/core/Runtime.h"
#include "engine/render/WorldRenderer.h"

namespace Engine {

namespace {
unsigned long long g_drawableSequence = 0;
}  // namespace

WorldDrawable::WorldDrawable() : sequence_(++g_drawableSequence) {}

void WorldDrawable::OnEnable() { Runtime::Get().GetSubsystem<WorldRenderer>().AddDrawable(this); }

void WorldDrawable::OnDisable() {
  if (auto* world = Runtime::Get().FindSubsystem<WorldRenderer>()) world->RemoveDrawable(this);
}

void WorldDrawable::MarkBoundsDirty() {
  if (!listed_) return;
  if (auto* world = Runtime::Get().FindSubsystem<WorldRenderer>()) world->MarkDirty(this);
}

void WorldDrawable::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("sortingOrder", sortingOrder)("sortingLayerName", sortingLayerName);
}

}  // namespace Engine
