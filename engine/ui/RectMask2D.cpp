/*
 * Registers the mask as a component; it describes no fields beyond those of Behaviour.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace Engine {

REGISTER_COMPONENT(RectMask2D, "Engine.RectMask2D");

void RectMask2D::Describe(Fields& fields) { Behaviour::Describe(fields); }

}  // namespace Engine
