#pragma once
#include "engine/core/Vector2.h"

namespace Engine {

class Renderer;

// What a graphic may need to know while building its mesh.
struct UIDrawContext {
  // Null when only geometry is wanted; textures are made through it otherwise.
  Renderer* renderer = nullptr;
  // Window pixels per canvas unit (the root canvas's scale factor).
  float canvasScale = 1;
  // Window pixels per local unit along the rect's x and y (element scale included).
  Vector2 pixelScale{1, 1};
};

}  // namespace Engine
