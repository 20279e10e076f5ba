/*
 * Registers the collision-enter relay as a component under its name string.
 */
#include "framework/CommonColliderEnter2D.h"

#include "engine/core/ComponentRegistry.h"

namespace GameCore {

REGISTER_COMPONENT(CommonColliderEnter2D, "GameCore.CommonColliderEnter2D");

}  // namespace GameCore
