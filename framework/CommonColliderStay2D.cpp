/*
 * Registers the collision-stay relay as a component under its name string.
 */
#include "framework/CommonColliderStay2D.h"

#include "engine/core/ComponentRegistry.h"

namespace GameCore {

REGISTER_COMPONENT(CommonColliderStay2D, "GameCore.CommonColliderStay2D");

}  // namespace GameCore
