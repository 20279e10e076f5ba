#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/render/Affine2.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/SignatureHash.h"
#include "engine/ui/UIMesh.h"

namespace Engine {

class Graphic;
class RectTransform;
class Sprite;

// Draws a UI draw list: each graphic's mesh is placed in window pixels, tinted by its
// groups' opacity, and batched with its neighbours that share a texture and a clip. What
// it draws from is told by change counts: a screen at rest (nothing written, no tree,
// rect, scale or opacity change) sends the last frame's batches again after a check of
// a few numbers; when some graphics changed, only they are built again, and their
// vertices are written over the old ones where their counts are unchanged. The batches
// are made again only when what goes in them changes shape.
class UIRenderer {
 public:
  // `stamp` moves on whenever the canvases' trees, rects or scales may have changed.
  // `itemsVersion`: as UIDrawList's, equal when the items are those of the last call.
  void Draw(Renderer& renderer, const std::vector<UIDrawItem>& items, std::uint64_t stamp, std::uint64_t itemsVersion);
  // Frames sent again whole so far; tests watch that a screen at rest is one of them.
  int replays() const { return replays_; }
  // Graphics whose mesh was made again so far, and frames whose batches were remade.
  int meshBuilds() const { return meshBuilds_; }
  int batchBuilds() const { return batchBuilds_; }
  // Of those, the ones only placed again from their local mesh (moved, faded).
  int meshPlacements() const { return meshPlacements_; }

 private:
  struct Call {
    TextureId texture;
    std::optional<Rect> clip;  // in renderer pixels
    size_t firstVertex, vertexCount, firstIndex, indexCount;
  };
  // Each item as it went into the batches.
  struct Seen {
    Graphic* graphic = nullptr;
    int id = 0;  // the graphic's instance id: another object at the same address is not it
    std::optional<Rect> clip;
    std::uint64_t version = 0;  // the graphic's and its stamped modifiers' change counts
    float alpha = 1, canvasScale = 1;
    unsigned long long place = 0;  // its rect's transform version
    Rect rect;
    const RectTransform* rt = nullptr;  // the graphic's rect when noted
    bool modified = false;  // has mesh modifiers (most graphics have none)
    bool checked = false;   // signs itself: in signed_
    bool always = false;    // its inputs or its mesh cannot be kept: made every frame
    bool drawn = false;     // has vertices in the batches
    bool sprited = false;   // draws a sprite
    const Sprite* sprite = nullptr;  // the one it drew
    TextureId texture = 0;
    size_t call = 0, firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  };
  // Inputs that move without a write, checked each frame: a graphic or modifier that
  // signs itself, and the sprites drawn.
  struct Signed {
    size_t item;
    std::uint64_t inputs;
  };
  struct SpriteSeen {
    Ref<Sprite> sprite;
    const Sprite* pointer;
    std::uint64_t generation;
  };

  // The graphic's own inputs: its change counts, or its signature where it has no
  // count (`checked`: asked again every frame). False when one of them cannot say.
  static std::uint64_t Versions(const Graphic& g, const std::vector<void*>& modifiers);
  static bool OwnInputs(const Graphic& g, const std::vector<void*>& modifiers, SignatureHash& h,
                        std::uint64_t& version, bool& checked);
  bool SpritesAsSeen() const;
  bool AtRest(Renderer& renderer, const std::vector<UIDrawItem>& items, std::uint64_t stamp, std::uint64_t itemsVersion);
  // Makes again the meshes of the graphics that changed and writes them over their old
  // vertices. False: the batches' shape changed (Build is due).
  // `treesAsSeen`: no rect moved or resized; `itemsAsSeen`: the same items, opacities
  // and scales.
  bool Patch(Renderer& renderer, const std::vector<UIDrawItem>& items, bool treesAsSeen, bool itemsAsSeen);
  // Whether an item is certainly drawn as it was, told from counts and rects.
  bool Unchanged(const UIDrawItem& item, const Seen& seen, const std::vector<void*>& modifiers, bool treesAsSeen,
                 bool itemsAsSeen, bool spritesAsSeen) const;
  static void Note(Seen& seen, const UIDrawItem& item, const RectTransform* rt);
  void Build(Renderer& renderer, const std::vector<UIDrawItem>& items);
  // Brings a graphic's kept mesh up to date; true when it was made again.
  bool Refresh(Renderer& renderer, const UIDrawItem& item, Graphic& g, RectTransform& rt,
               const std::vector<void*>& modifiers, SignatureHash& own, bool& known, float screenHeight);
  // Makes the mesh again, or only places it again where just its place, opacity or
  // window height changed. `own` and `known`: the graphic's inputs as OwnInputs told them.
  // True when the mesh was made again from its inputs.
  bool Rebuild(Renderer& renderer, const UIDrawItem& item, Graphic& g, RectTransform& rt,
               const std::vector<void*>& modifiers, const SignatureHash& own, bool known, float screenHeight);
  // What a local mesh is made from: the graphic's inputs, its rect, scales and renderer.
  static std::uint64_t LocalSignature(const SignatureHash& own, const Rect& rect, const UIDrawItem& item,
                                      Vector2 pixelScale, const Renderer& renderer);
  // Writes a local mesh's vertices in window pixels into the drawn mesh.
  static void Place(Graphic::DrawnMesh& drawn, const std::vector<UIVertex>& vertices, const Affine2& m,
                    Color multiply, bool pixelSnap, int snapVertex, float screenHeight);
  void Add(TextureId texture, const std::optional<Rect>& clip, const std::vector<RenderVertex>& vertices,
           const std::vector<int>& indices, Seen& seen);
  // The calls as sent: worked out again only when the batches change shape or texture,
  // so a frame sends them without looking at clips or offsets.
  struct Sent {
    TextureId texture;
    bool clipChanges;
    std::optional<Rect> clip;
    std::span<const RenderVertex> vertices;
    std::span<const int> indices;
  };
  void PrepareSend();
  void Send(Renderer& renderer);
  void RememberSprite(const Graphic& g);
  static std::optional<Rect> PixelClip(const Renderer& renderer, const std::optional<Rect>& clip);

  UIMesh mesh_;
  std::vector<RenderVertex> vertices_;
  std::vector<int> indices_;
  std::vector<Call> calls_;
  std::vector<Sent> sent_;
  bool sendStale_ = true;
  bool endsClipped_ = false;
  std::vector<Seen> seen_, previous_;
  std::vector<Signed> signed_;
  std::vector<SpriteSeen> sprites_;
  bool batched_ = false;  // calls_ hold the batches of seen_
  bool restful_ = false;  // every input is known: a frame with no change may be sent again
  std::uint64_t stamp_ = 0;
  std::uint64_t itemsVersion_ = 0;
  std::uint64_t changes_ = 0;  // ChangeStamp::total() when the batches were last brought up to date
  std::uint64_t rendererSerial_ = 0;
  int rendererHeight_ = 0;
  int replays_ = 0;
  int meshBuilds_ = 0;
  int batchBuilds_ = 0;
  int meshPlacements_ = 0;
};

}  // namespace Engine
