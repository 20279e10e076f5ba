#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIMesh.h"

namespace Engine {

class Graphic;
class RectTransform;

// Draws a UI draw list: each graphic's mesh is placed in window pixels, tinted by its
// groups' opacity, and batched with its neighbours that share a texture and a clip. A
// graphic whose inputs have not changed since it was last drawn is drawn from that
// mesh; a whole screen at rest (the same list, trees untouched, every graphic as it was)
// sends the last frame's batches again as they were.
class UIRenderer {
 public:
  // `stamp` moves on whenever the canvases' trees, rects or scales may have changed.
  // `itemsVersion`: as UIDrawList's, equal when the items are those of the last call.
  void Draw(Renderer& renderer, const std::vector<UIDrawItem>& items, std::uint64_t stamp, std::uint64_t itemsVersion);
  // Frames sent again whole so far; tests watch that a screen at rest is one of them.
  int replays() const { return replays_; }

 private:
  struct Call {
    TextureId texture;
    std::optional<Rect> clip;  // in renderer pixels
    size_t firstVertex, vertexCount, firstIndex, indexCount;
  };
  // What the graphics' own inputs were when the batches were made.
  struct Seen {
    Graphic* graphic;
    float alpha;
    std::optional<Rect> clip;
    float canvasScale;
    std::uint64_t inputs;
    bool modified;  // has mesh modifiers (most graphics have none)
    bool quick = false;  // the graphic remembered its inputs for a field-by-field check
  };
  bool CanReplay(Renderer& renderer, const std::vector<UIDrawItem>& items, std::uint64_t stamp, std::uint64_t itemsVersion);
  void Build(Renderer& renderer, const std::vector<UIDrawItem>& items);
  void Rebuild(Renderer& renderer, const UIDrawItem& item, Graphic& g, RectTransform& rt,
               const std::vector<void*>& modifiers, float screenHeight);
  void Add(TextureId texture, const std::optional<Rect>& clip, const std::vector<RenderVertex>& vertices,
           const std::vector<int>& indices);
  void Send(Renderer& renderer);
  static std::optional<Rect> PixelClip(const Renderer& renderer, const std::optional<Rect>& clip);

  UIMesh mesh_;
  std::vector<RenderVertex> vertices_;
  std::vector<int> indices_;
  std::vector<Call> calls_;
  std::vector<Seen> seen_;
  bool kept_ = false;  // calls_ hold a whole frame that may be sent again
  std::uint64_t stamp_ = 0;
  std::uint64_t itemsVersion_ = 0;
  std::uint64_t rendererSerial_ = 0;
  int rendererHeight_ = 0;
  int replays_ = 0;
};

}  // namespace Engine
