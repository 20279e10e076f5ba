#pragma once
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/render/DrawBatch.h"

namespace Engine {

class Camera;
class GameObject;
class Transform;
class WorldDrawable;

// Draws the world each frame: clears to the main camera's background colour, then
// draws every enabled drawable the camera sees, back to front. The UI draws after it.
class WorldRenderer final : public Subsystem {
 public:
  WorldRenderer();
  ~WorldRenderer() override;
  int Order() const override { return 0; }
  void Render(Renderer& renderer) override;

  void AddDrawable(WorldDrawable* drawable);
  void RemoveDrawable(WorldDrawable* drawable);
  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);

  Camera* mainCamera() const;
  std::vector<Camera*> cameras() const;

  // Of the last frame: drawables drawn, and those skipped as out of view. After a
  // frame without pixels they are worked out on asking, from the drawables and camera
  // as they stand then.
  int drawnCount() {
    CountNow();
    return drawn_;
  }
  int culledCount() {
    CountNow();
    return culled_;
  }

  // Engine use: the drawable's bounds are out of date.
  void MarkDirty(WorldDrawable* drawable);

 private:
  struct Entry {
    int layer;
    int order;
    unsigned long long sequence;
    WorldDrawable* drawable;
  };

  // Culling looks at the drawables that moved lately one by one, and at the settled
  // rest through an index by left edge, so far-off scenery costs nothing a frame.
  void Refresh();
  // Works out what the main camera sees; draws it into `target` unless null.
  void Cull(Renderer* target);
  // The counts of a frame without pixels, when not yet worked out.
  void CountNow();
  void MarkMoved(Transform* t, unsigned long long pass);
  void RebuildIndex();
  void Consider(WorldDrawable* d, const Camera& camera, const Rect& view, bool drawsPixels);

  std::vector<WorldDrawable*> drawables_;
  std::unordered_map<const GameObject*, std::vector<WorldDrawable*>> byObject_;
  std::vector<WorldDrawable*> dirty_;
  std::vector<WorldDrawable*> moving_;
  std::vector<WorldDrawable*> index_;  // by left edge
  std::vector<float> reach_;           // the furthest right edge of index_[0..i]
  bool indexStale_ = false;
  std::vector<Transform*> touched_;
  unsigned long long frame_ = 0;
  std::vector<Ref<Camera>> cameras_;  // in creation order
  std::vector<Entry> visible_;
  // What the last frame's culling saw; a renderer that keeps no pixels gets the same
  // counts again without a look at each drawable when none of it has changed since.
  struct CullKey {
    const Camera* camera = nullptr;
    Rect view;
    unsigned int mask = 0;
    unsigned long long layers = 0;
    unsigned long long trees = 0;
    bool valid = false;
  };
  CullKey culledFor_;
  bool listChanged_ = true;  // drawables added, gone, moved or settled since the last look
  int lastDrawn_ = 0;
  int lastCulled_ = 0;
  DrawBatch batch_;
  int drawn_ = 0;
  int culled_ = 0;
  bool countsDue_ = false;  // a frame without pixels went by since the counts were made
  bool lostMoves_ = false;  // moves were dropped unlooked at: every box may be stale
};

}  // namespace Engine
