#pragma once
#include "engine/core/Rect.h"
#include "engine/render/Affine2.h"

namespace Engine {

class DrawBatch;
class Renderer;

// What a world drawable needs to draw itself this frame.
struct WorldView {
  Renderer& renderer;
  DrawBatch& batch;
  Affine2 worldToPixels;  // to output pixels: origin top left, y down
  float pixelsPerUnit;    // output pixels per world unit
  Rect visible;           // the world box the camera sees
};

}  // namespace Engine
