#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "framework/EventData.h"
#include "tutorial/BaseGuid.h"

namespace Engine {
class Camera;
class GameObject;
}

namespace GameCode {

class MascotController;

// The first mascot that comes well into view: the game slows and it is ringed; after a
// tap the player goes to smash it, and the step ends shortly after the first one.
// "Img_Hint1" is the praise shown once a mascot is collected.
class Guid_Mascot : public BaseGuid {
 public:
  // The share of the view's half-height (and half-width) a mascot must reach into.
  static constexpr float kViewBand = 0.6f;
  // Seconds of game time the praise stays before the step ends.
  static constexpr float kPraiseSeconds = 2;

  GameCode::GuidType GuidType() const override { return GameCode::GuidType::Mascot; }
  void StartGuid() override;
  void CompleteGuid() override;
  std::optional<Engine::Vector2> TapPoint() const override;
  void Awake() override;
  void OnDisable() override;

  // Whether a world box reaches into the middle band of an orthographic camera's view.
  static bool InView(const Engine::Camera& camera, Engine::Vector3 center, Engine::Vector3 size);

 protected:
  bool TargetRect(Engine::Rect& screenRect) const override;
  HintSide HintPlacement() const override { return HintSide::Above; }
  void OnWaitBegins() override;
  void AwaitUpdate() override;
  void ProceedUpdate() override;
  void ClearFlag() override;
  void ClosePanelSelf() override;

 private:
  void OnGetMascot(GameCore::IBaseEventData* data);
  void Listen(bool on);

  Engine::Ref<Engine::Camera> _camera;
  Engine::Ref<MascotController> _mascot;
  Engine::Vector3 _mascotPosition;
  Engine::Ref<Engine::GameObject> _hint1;
  // After the tap: the overlay is gone and the step waits for the first smash.
  bool _waitingForSmash = false;
  bool _smashed = false;
  bool _listening = false;
};

}  // namespace GameCode
