/*
 * Colours a mesh from left to right by handing its own fields to Font_Manager's static gradient
 * code, with no blending of its own.
 */
#include "framework/Font_Manager1.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "framework/Font_Manager.h"

namespace GameCore {

REGISTER_COMPONENT(Font_Manager1, "GameCore.Font_Manager1");

void Font_Manager1::ModifyMesh(Engine::UIMesh& mesh) {
  Font_Manager::ApplyGradient(mesh, Font_Manager::Axis::Horizontal, LeftColor, RightColor, center);
}

// Covers the same three fields that ModifyMesh reads; another field that affects the colours
// belongs here too.
bool Font_Manager1::AddMeshSignature(Engine::SignatureHash& hash) const {
  hash.AddColor(LeftColor);
  hash.AddColor(RightColor);
  hash.AddFloat(center);
  return true;
}

void Font_Manager1::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("LeftColor", LeftColor)("RightColor", RightColor)("center", center);
}

}  // namespace GameCore
