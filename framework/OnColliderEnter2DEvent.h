#pragma once
#include "framework/SceneEvent.h"

namespace GameCore {

// The wired event of CommonColliderEnter2D.
class OnColliderEnter2DEvent : public SceneEvent {};

}  // namespace GameCore
