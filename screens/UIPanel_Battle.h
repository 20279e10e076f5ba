#pragma once
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "framework/EventData.h"
#include "ui/UIBasePanel.h"

namespace Engine {
class Button;
class Camera;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace Engine

namespace GameCore {
class SelfUIButton;
}

namespace GameCode {

class GoldTweenPool;
class PlayerCarController;

// The battle HUD shown while a level is played: the two pedals, HP, distance to the
// finish, mascots, gold and diamonds, the stunt gauges and the play time.
class UIPanel_Battle : public GameCore::UIBasePanel {
 public:
  // Distances shown to the player are world x differences times this.
  static constexpr float kMetresPerUnit = 3.3f;

  // Whole seconds played, cut toward zero.
  int CompletionTime() const { return static_cast<int>(totalTime); }
  float TotalDistance() const { return _totalDistance; }
  float CurSurplusDistance() const { return _curSurplusDistance; }

  // Presses the accelerator (true) or brake as a pointer would.
  void OnClickController(bool isForward);
  // Lets go of what OnClickController pressed.
  void ReleaseController(bool isForward);
  // Flying gold from a world object to the gold counter.
  void PlayGetGoldAni(Engine::Transform* origin, Engine::Camera* camera, int goldCount);
  void PlayGetDiamondAni(Engine::Transform* origin, Engine::Camera* camera, int goldCount) {}
  // Shows the cover.
  void Pause();
  void ShowNitrogenHint(int lv, float duration);
  void ShowJetHint(float duration);

  GameCore::SelfUIButton* MotorButton() const { return Btn_MotorTorque.get(); }
  GameCore::SelfUIButton* BrakeButton() const { return Btn_BrakeTorque.get(); }
  Engine::Button* ExitButton() const { return Btn_Setting.get(); }
  Engine::Text* DistanceText() const { return Txt_Distance.get(); }
  // On an endless map: the distance driven and the map's best, in place of the bar.
  Engine::Text* EndlessDistanceText() const { return Txt_EndlessDistance.get(); }
  Engine::Text* EndlessBestText() const { return Txt_EndlessBest.get(); }
  Engine::Image* HpImage() const { return Img_Hp.get(); }
  Engine::Slider* CarSlider() const { return Img_CarSlider.get(); }
  Engine::Image* CarPicture() const { return Img_Car.get(); }

  void Open() override;
  void Close() override;
  void Reset() override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnHpDeduction(GameCore::IBaseEventData* data);
  void OnGameTimeZero(GameCore::IBaseEventData* data);
  void OnGetMascot(GameCore::IBaseEventData* data);
  void OnEnterEnhanceState(GameCore::IBaseEventData* data);
  void OnEnhanceStateRate(GameCore::IBaseEventData* data);
  void OnCrashEffect(GameCore::IBaseEventData* data);
  void OnGoldChange(GameCore::IBaseEventData* data);
  void OnDiamondChange(GameCore::IBaseEventData* data);
  void OnClickSetting();
  // A replay's HUD: the REPLAY mark, pedals that only the tape presses, and the line that
  // tells once when the film left its recording.
  void ShowReplayMode();
  void UpdateReplayMode();
  void SetMascotIcons();
  void UpdateFloodLight(float rate);
  void UpdateDistance();
  // The distance baseline: from the car to the finish, when both are there.
  void MeasureTotalDistance();
  Engine::Color HpHintColor(float rate) const;

  Engine::Ref<Engine::Button> Btn_Setting;
  Engine::Ref<Engine::GameObject> _hpEffect;
  Engine::Ref<GameCore::SelfUIButton> Btn_BrakeTorque;
  Engine::Ref<GameCore::SelfUIButton> Btn_MotorTorque;
  Engine::Ref<Engine::Image> Img_FloodLight;
  Engine::Ref<Engine::Text> Txt_Gold;
  Engine::Ref<Engine::Transform> Img_Gold;
  Engine::Ref<Engine::Text> Txt_Diamond;
  Engine::Ref<Engine::Transform> Img_Diamond;
  Engine::Ref<Engine::Transform> MascotParent;
  Engine::Ref<Engine::Image> Img_Hp;
  Engine::Ref<Engine::Text> Txt_Hp;
  Engine::Ref<Engine::Slider> Img_CarSlider;
  Engine::Ref<Engine::Image> Img_Car;
  Engine::Ref<Engine::Text> Txt_Distance;
  Engine::Ref<Engine::GameObject> _endlessDistance;
  Engine::Ref<Engine::Text> Txt_EndlessDistance;
  Engine::Ref<Engine::Text> Txt_EndlessBest;
  Engine::Ref<Engine::GameObject> Img_OverturnCount[3];
  Engine::Ref<Engine::GameObject> Img_Wheelbarrow;
  Engine::Ref<Engine::Image> Img_JetProgress;
  Engine::Ref<Engine::Image> Img_NitrogenProgress;
  Engine::Ref<Engine::GameObject> Img_JetEffect;
  Engine::Ref<Engine::GameObject> Img_NitrogenEffect;
  std::vector<Engine::Ref<Engine::GameObject>> _mascotList;
  int _curActionMascotIndex = 0;
  int _curLevelMaxMascotCount = 0;
  float timer = 0;
  float totalTime = 0;
  Engine::Ref<Engine::GameObject> _mask;
  Engine::Ref<Engine::GameObject> _replayMark;
  Engine::Ref<Engine::GameObject> _replayMismatch;
  Engine::Ref<Engine::Text> Txt_ReplayMismatch;
  bool _replayMismatchShown = false;
  int _deductBloodEverySecond = 0;
  Engine::Ref<PlayerCarController> _playerCar;
  Engine::Vector3 _txtHInitPosion;
  Engine::Vector3 terminusPoint;
  float _totalDistance = 0;
  float _curSurplusDistance = 0;
  // What the distance read-outs were last drawn from, kept while the car stands still:
  // while it all stays the same, they are left as they are.
  struct DistanceInputs {
    const void* car = nullptr;
    float carX = 0, terminusX = 0, total = 0, barX = 0, barWidth = 0, slider = 0;
    Engine::Vector2 picture;
    bool endless = false;
    bool operator==(const DistanceInputs&) const = default;
  };
  std::optional<DistanceInputs> _distanceShown;
  float _distanceCarX = std::numeric_limits<float>::quiet_NaN();
  DistanceInputs DistanceNow(const PlayerCarController* car, float carX) const;
  void DrawDistance(float carX);
  Engine::Ref<GoldTweenPool> _goldPool;
  Engine::Coroutine jetCor, nitCor;
  // HP rate 0..1 -> flood-light colour: red when empty, clear when full.
  std::vector<std::pair<float, Engine::Color>> _hpHintColor;
  Engine::TweenHandle floodLightCore;
  bool _floodLightScheduled = false;
};

}  // namespace GameCode
