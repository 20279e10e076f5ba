#pragma once
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderer.h"

namespace Engine {

class Canvas;
class ChangeStamp;
class Component;
class GameObject;
class Graphic;
class ILayoutController;
class ILayoutElement;
class RectTransform;

// The UI's part of the frame. At the start of a frame it fits the root canvases to the
// window, rebuilds layouts that changed, and turns each pointer (the mouse -1, fingers
// 0..) into UI events: the topmost raycast target under it (last drawn first, under
// canvas groups that block raycasts) gets down, up, click, enter, exit and drag events,
// delivered to the first object up the parent chain with a handler. It draws every
// root canvas after the world (Order 100 > the world renderer's 0).
class UIEventSystem final : public Subsystem {
 public:
  struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
  };

  // The runtime's event system, created on first use.
  static UIEventSystem& Get();
  // Null when no UI has run since the last reset.
  static UIEventSystem* Find();

  int Order() const override { return 100; }
  void FrameStart() override;
  void Render(Renderer& renderer) override;

  // ---- canvases ----
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  // Root canvases in draw order, valid until the next call.
  const std::vector<Canvas*>& canvases();
  // The window size in pixels: the renderer's, else the override, else 1280x720.
  Vector2 screenSize() const;
  void SetScreenSizeOverride(Vector2 size) { screenOverride_ = size; }
  // Fits the canvases to the window and rebuilds changed layouts; drawing and pointer
  // handling do this themselves, code that reads rects right after changes may call it.
  void UpdateCanvases();

  // ---- layout ----
  void AddLayoutController(Component* controller);
  void RemoveLayoutController(Component* controller);
  void MarkLayoutDirty(RectTransform* root);
  // Rebuilds the layouts whose inputs changed since the last pass.
  void UpdateLayout();
  // Rebuilds so far; tests watch that nothing is rebuilt while nothing changes.
  int layoutRebuilds() const { return layoutRebuilds_; }
  // Walks of the canvases' trees for the draw list so far, likewise.
  int drawListWalks() const { return drawList_.walks(); }
  // Frames drawn again whole from the last one's batches, likewise.
  int drawReplays() const { return renderer_.replays(); }
  // Graphics' meshes made again, and frames whose batches were made again, likewise.
  int drawMeshBuilds() const { return renderer_.meshBuilds(); }
  int drawBatchBuilds() const { return renderer_.batchBuilds(); }
  // Meshes only placed again from their local shape (moved or faded), likewise.
  int drawMeshPlacements() const { return renderer_.meshPlacements(); }

  // ---- hit tests (window pixels, origin bottom left) ----
  std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
  GameObject* Raycast(Vector2 screenPosition);
  // Whether the pointer is over a UI raycast target (for world input that must not
  // react to taps on buttons).
  bool IsPointerOverGameObject(int pointerId = -1);

  // ---- selection (focus for input fields and drop-downs) ----
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* object);
  // The event state of a pointer seen so far, or null.
  const PointerEventData* GetPointerEventData(int pointerId) const;

  // Window pixels a press must move before it becomes a drag.
  float pixelDragThreshold = 10;
  // Off: pointers are ignored (drawing goes on).
  bool sendPointerEvents = true;

 private:
  struct PointerState {
    PointerEventData data;
    bool down = false;
  };

  void ProcessPointers();
  void ProcessPointer(PointerState& state, Vector2 position, bool pressed, bool released);
  void Press(PointerEventData& data, GameObject* hit);
  void Release(PointerEventData& data, GameObject* hit);
  void ProcessDrag(PointerEventData& data);
  void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
  void DeselectIfSelectionChanged(GameObject* hit, PointerEventData& data);
  GameObject* RaycastTop(Vector2 screenPosition);

  std::vector<Ref<Canvas>> canvases_;
  std::vector<Canvas*> sorted_;
  // What a canvas pass reads, in a few counts: equal to the last pass's, no canvas, rect,
  // layout input or window size changed since, and the pass would do nothing.
  struct RestKey {
    Vector2 screen;
    unsigned long long trees = 0, world = 0, rectTouches = 0, rects = 0, elements = 0;
    std::uint64_t changes = 0, lists = 0, orders = 0;
    bool operator==(const RestKey&) const = default;
  };
  RestKey CurrentRestKey(Vector2 screen) const;
  RestKey fitted_;          // after the last canvas pass
  bool fittedValid_ = false;
  bool layoutStamped_ = false;  // every layout check of the last pass is told by counts
  RestKey collected_;  // when items_ was last collected
  bool collectedValid_ = false;
  void CollectItems();
  // With the key as it stands now, when the caller has it.
  void CollectItems(const RestKey& key);
  RestKey sortedKey_;       // when sorted_ was filled
  bool sortedValid_ = false;
  std::uint64_t listVersion_ = 0;  // canvases or layout controllers added or removed
  unsigned long long canvasCounter_ = 0;
  // A layout controller and what its inputs were at the last pass.
  struct LayoutCheck {
    Ref<Component> component;
    ILayoutController* controller = nullptr;
    bool seen = false;  // `signature` holds its inputs as laid out
    std::uint64_t signature = 0;
    // The quick check: while the tree below it, every rect size, every layout element's
    // settings and its own fields are as they were, so is the signature.
    bool quick = false;
    unsigned long long tree = 0, rects = 0, elements = 0;
    std::uint64_t own = 0;
    std::vector<const ILayoutElement*> watched;  // valid while `tree` holds
    // When the settings and every watched element have stamps: those, and the inputs
    // are told by their counts instead of being added up every pass.
    const ChangeStamp* settings = nullptr;
    std::vector<const ChangeStamp*> stamps;
  };
  // The hash of the controller's settings, the canvas scales and the watched elements'
  // own inputs; false when one of them cannot say.
  static bool OwnInputs(const LayoutCheck& check, std::uint64_t scales, std::uint64_t& out);
  static unsigned long long RectsRead(const LayoutCheck& check);
  static bool QuickUnchanged(const LayoutCheck& check, std::uint64_t scales);
  void Watch(LayoutCheck& check, std::uint64_t scales);
  std::vector<RectTransform*> sizedScratch_, rootsScratch_, outerScratch_;
  std::uint64_t CanvasScales() const;
  bool LayoutStamped() const;

  std::vector<LayoutCheck> layoutControllers_;
  std::vector<Ref<RectTransform>> dirtyLayoutRoots_;
  int layoutRebuilds_ = 0;
  std::map<int, PointerState> pointers_;
  bool mouseSeen_ = false;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  Vector2 screenOverride_;
  UIDrawList drawList_;
  std::vector<UIDrawItem> items_;
  UIRenderer renderer_;

  friend class Canvas;
  unsigned long long NextCanvasOrder() { return ++canvasCounter_; }
};

}  // namespace Engine
