/*
 * Hands the inherited AddCopies the four diagonal offsets: a distance of (2, 1) gives (2, 1), (2,
 * -1), (-2, 1) and (-2, -1).
 */
#include "engine/ui/Outline.h"

#include "engine/core/ComponentRegistry.h"

namespace Engine {

REGISTER_COMPONENT(Outline, "Engine.Outline");

void Outline::ModifyMesh(UIMesh& mesh) {
  const Vector2 d = effectDistance;
  AddCopies(mesh, {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}});
}

}  // namespace Engine
