#pragma once
#include <optional>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/render/DrawBatch.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIMesh.h"

namespace Engine {

class Graphic;
class RectTransform;
class Renderer;

// Draws a UI draw list: each graphic's mesh is placed in window pixels, tinted by its
// groups' opacity, and batched with its neighbours that share a texture and a clip. A
// graphic whose inputs have not changed since it was last drawn is drawn from that mesh.
class UIRenderer {
 public:
  void Draw(Renderer& renderer, const std::vector<UIDrawItem>& items);

 private:
  void SetClip(Renderer& renderer, const std::optional<Rect>& clip);
  void Rebuild(Renderer& renderer, const UIDrawItem& item, Graphic& g, RectTransform& rt,
               const std::vector<void*>& modifiers, float screenHeight);

  DrawBatch batch_;
  UIMesh mesh_;
  std::optional<Rect> clip_;
};

}  // namespace Engine
