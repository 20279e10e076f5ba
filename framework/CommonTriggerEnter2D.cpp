/*
 * Registers the trigger-enter relay as a component under its name string.
 */
#include "framework/CommonTriggerEnter2D.h"

#include "engine/core/ComponentRegistry.h"

namespace GameCore {

REGISTER_COMPONENT(CommonTriggerEnter2D, "GameCore.CommonTriggerEnter2D");

}  // namespace GameCore
