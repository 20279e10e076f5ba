/*
 * Waking fills the countdown with its full length and, on a root object, keeps the object through
 * scene loads; under a parent, its lifetime is the parent's.
 */
#include "level/ShowChaPing.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace GameCode {

REGISTER_COMPONENT(ShowChaPing, "GameCode.ShowChaPing");

void ShowChaPing::Awake() {
  // Only a root object can outlive its scene.
  if (!transform()->parent()) Engine::DontDestroyOnLoad(gameObject());
  ShowTimer = ShowTime;
}

void ShowChaPing::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("ShowTime", ShowTime)("isShow", isShow);
}

}  // namespace GameCode
