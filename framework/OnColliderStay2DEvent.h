#pragma once
#include "framework/SceneEvent.h"

namespace GameCore {

// The wired event of CommonColliderStay2D.
class OnColliderStay2DEvent : public SceneEvent {};

}  // namespace GameCore
