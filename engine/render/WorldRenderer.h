#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/render/DrawBatch.h"

namespace Engine {

class Camera;
class WorldDrawable;

// Draws the world each frame: clears to the main camera's background colour, then
// draws every enabled drawable the camera sees, back to front. The UI draws after it.
class WorldRenderer final : public Subsystem {
 public:
  int Order() const override { return 0; }
  void Render(Renderer& renderer) override;

  void AddDrawable(WorldDrawable* drawable);
  void RemoveDrawable(WorldDrawable* drawable);
  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);

  Camera* mainCamera() const;
  std::vector<Camera*> cameras() const;

  // Of the last frame: drawables drawn, and those skipped as out of view.
  int drawnCount() const { return drawn_; }
  int culledCount() const { return culled_; }

 private:
  struct Entry {
    int layer;
    int order;
    unsigned long long sequence;
    WorldDrawable* drawable;
  };

  std::vector<Ref<WorldDrawable>> drawables_;
  std::vector<Ref<Camera>> cameras_;  // in creation order
  std::vector<Entry> visible_;
  DrawBatch batch_;
  int drawn_ = 0;
  int culled_ = 0;
};

}  // namespace Engine
