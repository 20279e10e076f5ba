#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"


namespace Engine {

class Transform;
class WorldRenderer;
struct WorldView;

// Something the world renderer draws through the main camera: sprites, ground. It
// joins the renderer while enabled; draws go back to front by sorting layer, then
// sorting order, then creation order.
class WorldDrawable : public Behaviour {
 public:
  int sortingOrder = 0;
  std::string sortingLayerName = "Default";

  WorldDrawable();
  ~WorldDrawable() override;

  // The world box it covers, for culling; empty when it draws nothing.
  virtual Rect bounds() const = 0;
  // Adds its triangles to view.batch.
  virtual void Draw(const WorldView& view) = 0;

  unsigned long long creationSequence() const { return sequence_; }
  // The world renderer keeps each drawable's bounds until its transform (or an
  // ancestor's) changes; a drawable whose box changes otherwise says so here.
  void MarkBoundsDirty();

  // Subclasses that override these call them.
  void OnEnable() override;
  void OnDisable() override;
  void Describe(Fields& fields) override;

 private:
  friend class WorldRenderer;
  unsigned long long sequence_;
  // The renderer it is listed with: each side lets go of the other when it goes first.
  WorldRenderer* renderer_ = nullptr;
  // Kept by the world renderer.
  Rect cachedBounds_;
  unsigned long long lastMoved_ = 0;  // the renderer's frame of the last change
  bool boundsDirty_ = false;
  bool indexed_ = false;  // in the index of settled drawables, else on the moving list
  bool listed_ = false;   // registered with renderer_
  Transform* countedOn_ = nullptr;  // the transform whose drawable count includes it
};

}  // namespace Engine
