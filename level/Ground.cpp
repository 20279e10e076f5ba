/*
 * Finds the piece's road line among its children on waking; Init later gives the piece its place
 * and renames the object, so piece -1 is called "-1".
 */
#include "level/Ground.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/GroundShape.h"

namespace GameCode {

REGISTER_COMPONENT(Ground, "GameCode.Ground");

void Ground::Awake() { _rend = GetComponentInChildren<Engine::GroundShape>(); }

void Ground::Init(int newId) {
  id = newId;
  gameObject()->SetName(std::to_string(newId));
}

void Ground::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("id", id);
}

}  // namespace GameCode
