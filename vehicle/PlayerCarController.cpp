/*
 * Turns pedal and stunt events into wheel motor settings, a driving force and turns of the body.
 * The handlers set the pedal flags and motor speeds, Update ramps _curSpeed by those flags, and
 * FixedUpdate hands _curSpeed to both motors as their maximum torque. So _curSpeed is a force, not
 * a speed; it serves both directions, and the motor speed decides which way the wheels turn. Rates
 * for the stunt, the super start and the mascot kill multiply the ramps and the motor speeds, and
 * leave them unchanged at 1.
 */
#include "vehicle/PlayerCarController.h"

#include "vehicle/PlayerCarEffectController.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "game/Game.h"
#include "vehicle/PlayerCarEffectController.h"
#include "vehicle/PlayerCarInfo.h"
#include "vehicle/PlayerCarStateController.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_COMPONENT(PlayerCarController, "GameCode.PlayerCarController");

namespace {

using Handler = void (PlayerCarController::*)(GameCore::IBaseEventData*);

struct Binding {
  const char* key;
  Handler handler;
};

// The nine events the car listens to, registered and removed together.
constexpr Binding kBindings[] = {
    {EventKey::UI::MotorTorque_OnClick_Stay, &PlayerCarController::OnClickStay_MotorTorque},
    {EventKey::UI::MotorTorque_OnClick_Up, &PlayerCarController::OnClickUp_MotorTorque},
    {EventKey::UI::BrakeTorque_OnClick_Stay, &PlayerCarController::OnClickStay_BrakeTorque},
    {EventKey::UI::BrakeTorque_OnClick_Up, &PlayerCarController::OnClickUp_BrakeTorque},
    {EventKey::UI::UpTurn_OnClick_Stay, &PlayerCarController::OnClickStay_UpTurn},
    {EventKey::UI::UpTurn_OnClick_Up, &PlayerCarController::OnClickUp_UpTurn},
    {EventKey::UI::DownTurn_OnClick_Stay, &PlayerCarController::OnClickStay_DownTurn},
    {EventKey::UI::DownTurn_OnClick_Up, &PlayerCarController::OnClickUp_DownTurn},
    {EventKey::PlayerCarData::PlayerCerEnterEnhanceState, &PlayerCarController::EnterEnhancedSate},
};

using CS = GameCode::CarState;

bool IsOneOf(CS s, std::initializer_list<CS> states) {
  return std::find(states.begin(), states.end(), s) != states.end();
}

}  // namespace

void PlayerCarController::Start() {
  BasePlayerCarController::Start();
  // The motors are kept as copies that start from the joints' own settings. A change to a copy
  // reaches the wheels when WriteMotors is called.
  if (Engine::WheelJoint2D* joint = _fWheel.get()) _fMotor = joint->motor();
  if (Engine::WheelJoint2D* joint = _bWheel.get()) _bMotor = joint->motor();
  Engine::Rigidbody2D* rb = _rb.get();
  PlayerCarInfo* info = _carInfo.get();
  if (rb && info && info->CarWeight() > 0) rb->SetMass(info->CarWeight());

  moveData = GameCore::EventData<float, float, float>(10, 0, 0);
  if (rb) rb->SetIsKinematic(false);
  RegisterEvents();

  PlayerManager* manager = GameCore::Game::PlayerManager();
  const bool supperStart = manager && manager->IsSupperStart();
  // The rate is settled here once, while SupperStartFlag asks the manager again at each call.
  _supperStartRate = supperStart ? DefaultSupperStartRate : 1;
  if (supperStart) ShowBoost(true);
}

void PlayerCarController::RegisterEvents() {
  GameCore::EventSystem* bus = GameCore::Game::EventSystem();
  if (!bus) return;
  for (const Binding& b : kBindings) bus->Register(b.key, GameCore::EventCallback::Bind(this, b.handler));
  _registered = true;
}

// The callbacks are built again from the same object and handlers so that the bus can match them.
// The flag makes a second call, or one after a Start that found no bus, do nothing.
void PlayerCarController::ClearEvent() {
  if (!_registered) return;
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem())
    for (const Binding& b : kBindings) bus->UnRegister(b.key, GameCore::EventCallback::Bind(this, b.handler));
  _registered = false;
}

void PlayerCarController::OnDestroy() { ClearEvent(); }

// Runs on every Update, so a centre changed in the car info takes effect on the next frame. The z
// of the stored position is dropped.
void PlayerCarController::UpdateCarCenterOfMass() {
  Engine::Rigidbody2D* rb = _rb.get();
  PlayerCarInfo* info = _carInfo.get();
  if (!rb || !info) return;
  Engine::Vector3 c = info->Get_CarCenterMassPos();
  Engine::Vector2 wanted{c.x, c.y};
  // Setting the same centre again would make the body recompute its mass data.
  if (rb->centerOfMass() != wanted) rb->SetCenterOfMass(wanted);
}

void PlayerCarController::Update() {
  if (!GameCore::Game::GameManager() || !_carInfo) return;
  UpdateCarCenterOfMass();
  // The Stay handlers leave just one pedal flag set, so one ramp runs per frame. With neither set
  // the force runs down.
  if (_isClickMotorTorque)
    CalculateMotorTorque();
  else if (_isClickBrakeTorque)
    Brake();
  else
    CalculateBrakeTorque();
}

// Needs _carInfo, which Update checks before calling. The ramp step is a fixed amount per call,
// not scaled by the frame time.
void PlayerCarController::CalculateMotorTorque() {
  const PlayerCarInfo& info = *_carInfo;
  const float i = _moveIntensifyRate, s = _supperStartRate, k = _killMascotSupperRate;
  const CS state = CarState() ? CarState()->State() : CS::Default;
  // The turn comes before the cap test, or a car already at full force would stop turning in the
  // air.
  if (IsOneOf(state, {CS::SingleWheel_Front, CS::FloatAir, CS::Unusual, CS::Overturn})) {
    _isForwardOverturn = true;
    OnClickStay_UpTurn();
  }
  // The cap test leaves out the boosts, so a boosted ramp may overshoot by one step.
  if (_curSpeed >= info.MaxForwardDrivingForce() * i) return;
  // With a maximum of 100, a step of 10 and only the super start's 3 active, the force goes 30,
  // 60, 90, 120 and then stays, as 120 is past the unboosted cap. Without boosts the min does the
  // work: 95 + 10 becomes 100.
  _curSpeed += i * info.PerFrameForwardDrivingForce() * s * k;
  _curSpeed = std::min(_curSpeed, info.MaxForwardDrivingForce() * i * s * k);
}

void PlayerCarController::Brake() {
  const PlayerCarInfo& info = *_carInfo;
  const float i = _moveIntensifyRate, s = _supperStartRate, k = _killMascotSupperRate;
  const CS state = CarState() ? CarState()->State() : CS::Default;
  // The mirror of the accelerator's case: here the back single-wheel state starts the turn, and
  // the body turns down. It too comes before the cap test, so full force does not end it.
  if (IsOneOf(state, {CS::SingleWheel_Back, CS::FloatAir, CS::Unusual, CS::Overturn})) {
    OnClickStay_DownTurn();
    _isBackOverturn = true;
  }
  if (_curSpeed >= info.MaxBackDrivingForce()) return;
  _curSpeed += info.PerFrameBackDrivingForce() * i * s * k;
  _curSpeed = std::min(_curSpeed, info.MaxBackDrivingForce() * i * s * k);
}

void PlayerCarController::CalculateBrakeTorque() {
  if (_curSpeed == 0) return;
  const PlayerCarInfo& info = *_carInfo;
  // The step is added, so the car info must hold it as a negative number. From 10 with a step of
  // -4 the force goes 6, 2, and then -2, which is set to 0. The last pedal that set the motor
  // speed picks which of the two steps applies.
  _curSpeed += _lastClickIsMotorTorque ? info.PerFrameForwardBrakingForce() : info.PerFrameBackBrakingForce();
  if (_curSpeed <= 0) _curSpeed = 0;
}

void PlayerCarController::OnClickStay_MotorTorque(GameCore::IBaseEventData*) {
  // While the brake flag is set this call only swaps the flags, and the next one writes the
  // forward speed. After that the speed is written on every held frame, so a rate that changes
  // during the hold is picked up.
  if (!_isClickBrakeTorque && _carInfo) {
    const float speed = _carInfo->MaxForwardMotorSpeed() * _moveIntensifyRate * _supperStartRate * _killMascotSupperRate;
    _fMotor.motorSpeed = speed;
    _bMotor.motorSpeed = speed;
    WriteMotors();
    _lastClickIsMotorTorque = true;
  }
  _isForwardOverturn = false;
  _isClickMotorTorque = true;
  _isClickBrakeTorque = false;
}

void PlayerCarController::OnClickStay_BrakeTorque(GameCore::IBaseEventData*) {
  // The reverse speed is written on the first brake event, not on later ones while the flag stays
  // set. With both pedals held and the brake's event second, the accelerator's handler clears the
  // flag, this one writes the reverse speed again, and the brake wins.
  if (!_isClickBrakeTorque && _carInfo) {
    const float speed = _carInfo->MaxBackMotorSpeed() * _moveIntensifyRate * _supperStartRate * _killMascotSupperRate;
    _fMotor.motorSpeed = speed;
    _bMotor.motorSpeed = speed;
    WriteMotors();
    _lastClickIsMotorTorque = false;
  }
  _isBackOverturn = false;
  _isClickMotorTorque = false;
  _isClickBrakeTorque = true;
}

// The motor speed is left as it was: the wheels keep their target while CalculateBrakeTorque takes
// the force away.
void PlayerCarController::OnClickUp_MotorTorque(GameCore::IBaseEventData*) {
  _isForwardOverturn = false;
  _isClickMotorTorque = false;
}

void PlayerCarController::OnClickUp_BrakeTorque(GameCore::IBaseEventData*) {
  _isClickBrakeTorque = false;
  _isBackOverturn = false;
}

void PlayerCarController::OnClickUp_UpTurn(GameCore::IBaseEventData*) { _isForwardOverturn = false; }
void PlayerCarController::OnClickUp_DownTurn(GameCore::IBaseEventData*) { _isBackOverturn = false; }
void PlayerCarController::OnClickStay_UpTurn(GameCore::IBaseEventData*) { TurnBody(true); }
void PlayerCarController::OnClickStay_DownTurn(GameCore::IBaseEventData*) { TurnBody(false); }

bool PlayerCarController::CanTurn() const {
  const PlayerCarStateController* attitude = CarState();
  return attitude && IsOneOf(attitude->State(), {CS::SingleWheel_Front, CS::SingleWheel_Back,
                                                 CS::FloatAir, CS::Unusual, CS::Overturn});
}

// Reached from the turn events and from both ramp methods, so the state is checked here for all of
// them. The step is an angle per call: FloatAir and Overturn share the floating one, and the
// single-wheel and Unusual states have their own.
void PlayerCarController::TurnBody(bool up) {
  if (!CanTurn() || !_carInfo || !_rb) return;
  const CS state = CarState()->State();
  float step = _carInfo->PerFrameTurnAngle_FloatAir();
  if (state == CS::SingleWheel_Front || state == CS::SingleWheel_Back)
    step = _carInfo->PerFrameTurnAngle_SingleWheel();
  else if (state == CS::Unusual)
    step = _carInfo->PerFrameTurnAngle_Unusual();
  const float z = BodyAngle() + (up ? step : -step);
  _rb->MoveRotation(z);
  if (up)
    _isForwardOverturn = true;
  else
    _isBackOverturn = true;
}

void PlayerCarController::FixedUpdate() {
  if (!GameCore::Game::GameManager()) return;
  Move();
}

void PlayerCarController::Move() {
  if (_carInfo) {
    moveData.value0 = _isClickBrakeTorque && !_isClickMotorTorque ? _carInfo->MaxBackDrivingForce()
                                                                 : _carInfo->MaxForwardDrivingForce();
  }
  // Read before the new force is stored below, so listeners get the torque set by the step before.
  // The payload is a member filled again each step, so a listener that needs the values later must
  // copy them.
  moveData.value1 = _fMotor.maxMotorTorque;
  moveData.value2 = Speed();
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem())
    bus->InvokeEvent(_speedEvent, EventKey::PlayerCarData::Get_PlayerCarSpeed, &moveData);
  if (PlayerCarEffectController* effects = _effectControler.get()) effects->UpdateCarSmokeWhite();
  _fMotor.maxMotorTorque = _curSpeed;
  _bMotor.maxMotorTorque = _curSpeed;
  WriteMotors();
}

void PlayerCarController::OnCollisionEnter2D(const Engine::Collision2D& collision) {
  Engine::Collider2D* other = collision.collider.get();
  // Touching an obstacle costs a fifth of the force, 100 becoming 80; a held pedal can ramp it up
  // again.
  if (other && other->CompareTag("Obstacle")) _curSpeed *= 0.8f;
}

void PlayerCarController::killMascot() {
  _killMascotSupperRate = DefaultkillMascotSupperRate;
  // During a super start the effects are already on from Start, so neither the kill nor its reset
  // touches them.
  if (!SupperStartFlag()) ShowBoost(true);
  // Each kill resets five seconds after itself; an earlier reset still runs.
  Invoke("ResetKillMascotRate", 5.0f, [this] { ResetKillMascotRate(); });
}

void PlayerCarController::ResetKillMascotRate() {
  _killMascotSupperRate = 1;
  if (!SupperStartFlag()) ShowBoost(false);
}

bool PlayerCarController::SupperStartFlag() const {
  PlayerManager* manager = GameCore::Game::PlayerManager();
  return manager && manager->IsSupperStart();
}

void PlayerCarController::ShowBoost(bool show) {
  if (PlayerCarEffectController* effects = _effectControler.get()) {
    effects->UpdateNitcogenEffect(show);
    effects->UpdateSupperEffect(show);
  }
}

void PlayerCarController::Pause() {
  _isClickMotorTorque = false;
  // The motors get this zero at the next physics step, through Move.
  _curSpeed = 0;
  if (_rb) _rb->SetConstraints(Engine::RigidbodyConstraints2D::FreezePosition);
}

void PlayerCarController::RecoverCar() {
  if (_rb) _rb->SetConstraints(Engine::RigidbodyConstraints2D::None);
  // Pedal events still arrive while the car is frozen and may have built up force, which would
  // push it off at release.
  _curSpeed = 0;
}

void PlayerCarController::EnterEnhancedSate(GameCore::IBaseEventData* data) {
  auto* payload = dynamic_cast<GameCore::EventData<CarEnterStuntStateData>*>(data);
  if (!payload) return;
  // The payload is reused by its sender: take the values now.
  const CarEnterStuntStateData& stunt = payload->value0;
  // A stunt without a record gets 0 for both values, so its routine switches its effect on and off
  // again without waiting a frame.
  const float duration = stunt.enhancedStateData ? stunt.enhancedStateData->EnhancedStateDuration : 0;
  const float force = stunt.enhancedStateData ? stunt.enhancedStateData->EnhancedStateForce : 0;
  StartCoroutine(EnhancedRoutine(stunt.enhancedState, duration, force));
}

// Takes its arguments by value, since they must outlive the event that started it. Nitrogen works
// through the motors by raising _moveIntensifyRate, while Jet pushes the body itself and leaves
// the wheels alone.
Engine::Routine PlayerCarController::EnhancedRoutine(EnhancedState stunt, float duration, float force) {
  float t = duration;
  if (stunt == EnhancedState::Nitrogen) {
    _moveIntensifyRate = force;
    if (PlayerCarEffectController* effects = _effectControler.get()) effects->UpdateNitcogenEffect(true);
    while (t > 0) {
      t -= Engine::Time::deltaTime();
      co_await Engine::NextFrame{};
    }
    if (PlayerCarEffectController* effects = _effectControler.get()) effects->UpdateNitcogenEffect(false);
    _moveIntensifyRate = 1;
  } else if (stunt == EnhancedState::Jet) {
    if (PlayerCarEffectController* effects = _effectControler.get()) effects->UpdateJetEffect(true);
    while (t > 0) {
      t -= Engine::Time::deltaTime();
      co_await Engine::NextFrame{};
      // Fetched again after each wait, as the body may have gone in between. One impulse is given
      // per frame waited: 0.05 s at 0.02 s a frame leaves 0.03, 0.01, then -0.01, so three
      // impulses along the car's current forward direction.
      if (Engine::Rigidbody2D* rb = _rb.get()) {
        const Engine::Vector3 forward = BodyRotation() * Engine::Vector3{1, 0, 0};
        rb->AddForce(Engine::Vector2{forward.x, forward.y} * force, Engine::ForceMode2D::Impulse);
      }
    }
    if (PlayerCarEffectController* effects = _effectControler.get()) effects->UpdateJetEffect(false);
  }
}

void PlayerCarController::InputKeycode() {
  using Engine::Input;
  using Engine::KeyCode;
  // The handler runs before the ramp, as it sets the direction the force will act in. The branches
  // exclude each other: D wins over A, and the frame in which a key is released neither ramps nor
  // runs down the force.
  if (Input::GetKey(KeyCode::D)) {
    OnClickStay_MotorTorque();
    CalculateMotorTorque();
  } else if (Input::GetKeyUp(KeyCode::D)) {
    _isForwardOverturn = false;
    _isClickMotorTorque = false;
  } else if (Input::GetKey(KeyCode::A)) {
    OnClickStay_BrakeTorque();
    Brake();
  } else if (Input::GetKeyUp(KeyCode::A)) {
    _isClickBrakeTorque = false;
    _isBackOverturn = false;
  } else {
    CalculateBrakeTorque();
  }
}

void PlayerCarController::Describe(Engine::Fields& fields) {
  BasePlayerCarController::Describe(fields);
  fields("isKeycodeRun", isKeycodeRun);
}

}  // namespace GameCode
