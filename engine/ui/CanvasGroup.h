#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Watched.h"

namespace Engine {

// Opacity and input for a whole subtree: alpha multiplies down the tree, and the
// flags are and-ed with those of the groups above unless ignoreParentGroups is set.
class CanvasGroup : public Behaviour {
 private:
  ChangeStamp stamp_;

 public:
  Watched<float> alpha{stamp_, 1};
  Watched<bool> interactable{stamp_, true};
  Watched<bool> blocksRaycasts{stamp_, true};
  Watched<bool> ignoreParentGroups{stamp_, false};

  // Opacity, pointer hits and interactability for an object, from the groups above it.
  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static State Combined(const GameObject& object);

  CanvasGroup() { ++count_; }
  ~CanvasGroup() override { --count_; }
  CanvasGroup(const CanvasGroup&) = delete;
  CanvasGroup& operator=(const CanvasGroup&) = delete;

  void Describe(Fields& fields) override;

 private:
  // Groups in existence: with none, every selectable's per-frame question is answered
  // without walking up its parents.
  static inline int count_ = 0;
};

}  // namespace Engine
