#pragma once
#include "framework/SceneEvent.h"

namespace GameCore {

// The wired event of CommonTriggerStay2D.
class OnTriggerStay2DEvent : public SceneEvent {};

}  // namespace GameCore
