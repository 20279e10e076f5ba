#pragma once
#include "framework/SceneEvent.h"

namespace GameCore {

// The wired event of CommonTriggerExit2D.
class OnTriggerExit2DEvent : public SceneEvent {};

}  // namespace GameCore
