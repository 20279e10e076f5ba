/*
 * Turns a mesh into tinted, shifted copies of itself with the original on top. ModifyMesh passes
 * one offset to AddCopies, which rebuilds both lists of the mesh. AddMeshSignature hashes the same
 * three fields that shape the copies, so a change to one of them changes the signature.
 */
#include "engine/ui/Shadow.h"

#include <typeinfo>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Outline.h"

namespace Engine {

REGISTER_COMPONENT(Shadow, "Engine.Shadow");

void Shadow::AddCopies(UIMesh& mesh, std::initializer_list<Vector2> offsets) const {
  if (mesh.empty()) return;
  // Swapped with the mesh's lists below, so both keep their room from mesh to mesh.
  static std::vector<UIVertex> vertices;
  static std::vector<int> indices;
  vertices.clear();
  indices.clear();
  vertices.reserve(mesh.vertices.size() * (offsets.size() + 1));
  indices.reserve(mesh.indices.size() * (offsets.size() + 1));
  for (Vector2 offset : offsets) {
    // Indices count from a mesh's first vertex, so each copy shifts them by what is already
    // stored: a quad with one offset puts its copy at 0..3 and the original at 4..7.
    const int base = static_cast<int>(vertices.size());
    for (UIVertex v : mesh.vertices) {
      v.position += offset;
      // The copy takes the effect's colour whole; an effect alpha of 0.5 on a vertex of alpha 0.4
      // gives 0.2.
      v.color = {effectColor->r, effectColor->g, effectColor->b, effectColor->a * (useGraphicAlpha ? v.color.a : 1.0f)};
      vertices.push_back(v);
    }
    for (int i : mesh.indices) indices.push_back(base + i);
  }
  // The original goes last, so it draws over its copies.
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
  for (int i : mesh.indices) indices.push_back(base + i);
  // The snap vertex has to follow the original, which now starts at base.
  mesh.snapVertex += base;
  mesh.vertices.swap(vertices);
  mesh.indices.swap(indices);
}

void Shadow::ModifyMesh(UIMesh& mesh) { AddCopies(mesh, {effectDistance}); }

bool Shadow::AddMeshSignature(SignatureHash& hash) const {
  hash.AddPointer(&typeid(*this));  // an outline draws four copies
  hash.AddColor(effectColor);
  hash.AddVector(effectDistance);
  hash.AddInt(useGraphicAlpha);
  return true;
}

const ChangeStamp* Shadow::changeStamp() const {
  return typeid(*this) == typeid(Shadow) || typeid(*this) == typeid(Outline) ? &stamp_ : nullptr;
}

void Shadow::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("effectColor", effectColor)("effectDistance", effectDistance)("useGraphicAlpha", useGraphicAlpha);
}

}  // namespace Engine
