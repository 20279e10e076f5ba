#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"

namespace Engine {

struct WorldView;

// Something the world renderer draws through the main camera: sprites, ground. It
// joins the renderer while enabled; draws go back to front by sorting layer, then
// sorting order, then creation order.
class WorldDrawable : public Behaviour {
 public:
  int sortingOrder = 0;
  std::string sortingLayerName = "Default";

  WorldDrawable();

  // The world box it covers, for culling; empty when it draws nothing.
  virtual Rect bounds() const = 0;
  // Adds its triangles to view.batch.
  virtual void Draw(const WorldView& view) = 0;

  unsigned long long creationSequence() const { return sequence_; }

  // Subclasses that override these call them.
  void OnEnable() override;
  void OnDisable() override;
  void Describe(Fields& fields) override;

 private:
  unsigned long long sequence_;
};

}  // namespace Engine
