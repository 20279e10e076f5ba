#pragma once
#include <optional>

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/Affine2.h"
#include "engine/tween/TweenHandle.h"
#include "game/E_GameState.h"
#include "tutorial/GuidState.h"
#include "tutorial/GuidType.h"
#include "ui/UIBasePanel.h"

namespace Engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

namespace GameCore {
class SelfUIButton;
}

namespace GameCode {

class GuidShade;
class PlayerCarController;
class UIPanel_Battle;

// One first-run guide step: an overlay that waits unseen for its moment, then dims the
// screen, slows the game, rings the control it is about with a pulsing highlight and a
// hint, and waits for the player. The highlight is placed from that control's rectangle
// every frame, so it stays on it at any window size.
//
// Template children: "BG" (the shade, a GuidShade), "Mask" (the highlight ring) and
// "Img_Hint" (a panel with the hint text), placed by code beside the highlight.
class BaseGuid : public GameCore::UIBasePanel {
 public:
  // Readable by all; only the step sets it.
  GuidState State = GuidState::Await;

  virtual GameCode::GuidType GuidType() const = 0;
  // Showing starts: the overlay comes and game time slows.
  virtual void StartGuid();
  // Done: game time runs again.
  virtual void CompleteGuid();
  // Whether the guide queue may start the step now (in-level steps wait for play).
  virtual bool CanStart() const;
  // Where a player taps to go on while the step shows, in window pixels; none when the
  // step waits for something else.
  virtual std::optional<Engine::Vector2> TapPoint() const;
  // The highlight's rectangle in window pixels, as placed (without the pulse).
  Engine::Rect FocusRect() const { return _focusRect; }

  // Stops a step that shows (a level restarted under it) and sends it back to wait for
  // its moment; its flag stays set.
  void Interrupt();

  void Awake() override;
  void Open() override;
  // Opened again while open (the next level start): it waits for its moment afresh.
  void Reset() override;
  void Update() override;
  void OnDisable() override;

 protected:
  // The window rectangle the highlight goes over now; false while there is none.
  virtual bool TargetRect(Engine::Rect& screenRect) const { return false; }
  // Where the hint sits against the highlight: above by default.
  enum class HintSide { Above, Below, Left, Right };
  virtual HintSide HintPlacement() const { return HintSide::Above; }
  // Called every frame while the step shows, after the highlight has been placed.
  virtual void ProceedUpdate() {}
  // The highlight's path in the template.
  virtual const char* MaskPath() const { return "Mask"; }
  // Whether the step belongs to a level's play (not to a menu).
  virtual bool IsInLevel() const { return true; }
  // The level's HUD went (the level ended or was left) while the step showed.
  virtual void OnLevelLeft() { Interrupt(); }
  // Called every frame while the step waits for its moment.
  virtual void AwaitUpdate() {}
  // Called on opening and on every later level start while the step is open.
  virtual void OnWaitBegins() {}

  void ShowParts(bool shown);
  // Gentle: a bigger pulse covers the buttons beside the target and leaves the screen.
  void StartPulse(float scale = 1.08f, float halfPeriod = 0.5f);
  void StopPulse();
  // Re-places the highlight, the hole and the hint over the target.
  void PlaceFocus();
  // The same, each frame while the step shows, only when the target or the screen moved.
  void PlaceFocusIfMoved();
  // A pointer went down inside the highlight this frame.
  bool PressedInFocus() const;
  // A tap inside the highlight, or the confirm key (Return, Space) or controller A.
  bool ConfirmPressed() const;
  void Ready();

  static void SetGameState(E_GameState state);
  static void SetTimeScale(float scale);
  static UIPanel_Battle* Battle();
  static PlayerCarController* Car();
  // A pedal of the battle HUD, as a window rectangle.
  static bool PedalRect(bool accelerator, Engine::Rect& screenRect);
  static GameCore::SelfUIButton* Pedal(bool accelerator);
  // Points a "Hand" at the edge of its highlight that faces the middle of the screen.
  static void AimHand(Engine::RectTransform* hand, bool fromAbove);
  // Notes the pedal's presses so far; PedalWentDown then reports a new press of it,
  // whatever made it (a finger through the highlight, a key, a controller), held or
  // already let go.
  void WatchPedal(bool accelerator);
  bool PedalWentDown(bool accelerator);
  // Clears the step's save flag (each step its own).
  virtual void ClearFlag() {}
  // The step is done: its flag cleared, or in a replay, done for the film only.
  virtual void MarkDone();
  // Completion common to the in-level steps: play goes on, the flag is cleared and the
  // panel goes (destroyed once closed 5 s).
  void FinishInLevel();
  virtual void ClosePanelSelf() = 0;

  Engine::Ref<Engine::GameObject> _selfGo;
  Engine::Ref<Engine::GameObject> _bg;
  Engine::Ref<GuidShade> _shade;
  // An unseen copy of the shade on the panel's own object while the overlay shows: the
  // screens' keyboard navigation sees a panel on top and keeps still.
  Engine::Ref<GuidShade> _block;
  Engine::Ref<Engine::RectTransform> _mask;
  Engine::Ref<Engine::RectTransform> _hint;
  Engine::Rect _focusRect;
  bool _hasFocus = false;
  Engine::TweenHandle _pulse;
  // Set when the step is queued, so it is queued once per wait.
  bool _registered = false;
  unsigned long long _pedalPresses = 0;

  // What the highlight was last placed from by PlaceFocusIfMoved.
  struct Placement {
    bool hasTarget = false;
    Engine::Rect target;
    Engine::Affine2 maskParent, hintParent;
    Engine::Rect maskParentRect, hintParentRect;
    Engine::Vector2 hintSize;
    bool operator==(const Placement& o) const {
      return hasTarget == o.hasTarget && target == o.target && Same(maskParent, o.maskParent) &&
             Same(hintParent, o.hintParent) && maskParentRect == o.maskParentRect &&
             hintParentRect == o.hintParentRect && hintSize == o.hintSize;
    }
    static bool Same(const Engine::Affine2& x, const Engine::Affine2& y) {
      return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
    }
  };
  std::optional<Placement> _placed;
  bool _partsShown = false;

 protected:
  // The pointing hand of the highlight, if the template has one.
  virtual Engine::RectTransform* Hand() const;

 private:
  void PlaceHint(HintSide handSide, float handPixels);
};

}  // namespace GameCode
