#pragma once
#include "framework/SceneEvent.h"

namespace GameCore {

// The wired event of CommonColliderExit2D.
class OnColliderExit2DEvent : public SceneEvent {};

}  // namespace GameCore
