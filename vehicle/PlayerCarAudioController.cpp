/*
 * Borrows an audio source from the audio manager, hangs it on the car and sets its volume and
 * pitch each frame of battle from the car's driving force. Start takes the source, and Update
 * tries again while there is none. OnDisable hands it back, but the crash handler stays on the bus
 * until OnDestroy.
 */
#include "vehicle/PlayerCarAudioController.h"

#include <algorithm>
#include <cmath>

#include "audio/GameAudioManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/EventData.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarInfo.h"

namespace GameCode {

REGISTER_COMPONENT(PlayerCarAudioController, "GameCode.PlayerCarAudioController");

void PlayerCarAudioController::Awake() { _controller = GetComponentInParent<PlayerCarController>(); }

void PlayerCarAudioController::Start() {
  if (!GameCore::Game::AudioManager()) return;
  TakeSource();
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem()) {
    bus->Register(EventKey::PlayerCarData::PlayerHpDeduction,
                  GameCore::EventCallback::Bind(this, &PlayerCarAudioController::OnHpDeduction));
    _registered = true;
  }
}

void PlayerCarAudioController::TakeSource() {
  GameAudioManager* audio = GameCore::Game::AudioManager();
  if (!audio || _source) return;
  Engine::AudioSource* source = audio->RquestAudioSource();
  if (!source) return;
  // The loop hangs on the first child when there is one, else on this object, so the sound travels
  // with the car.
  Engine::Transform* mount = transform()->childCount() > 0 ? transform()->GetChild(0) : transform();
  source->transform()->SetParent(mount, false);
  source->clip = _engineClip;
  source->loop = true;
  source->volume = _minVolume;
  source->pitch = _minPitch;
  source->Play();
  _source = source;
}

void PlayerCarAudioController::OnHpDeduction(GameCore::IBaseEventData* data) {
  // The spawn announces the full HP with a loss of 0; only a real loss is a crash.
  auto* payload = dynamic_cast<GameCore::EventData<float, float, float>*>(data);
  // The cast gives null for a payload of another type, and the negated test drops a NaN loss as
  // well as zero and negative ones.
  if (!payload || !(payload->value2 > 0)) return;
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->PlaySource(_CrashClip.get(), transform()->position());
}

void PlayerCarAudioController::Update() {
  GameAudioManager* audio = GameCore::Game::AudioManager();
  ::GameManager* game = GameCore::Game::GameManager();
  if (!audio || !game) return;
  if (game->GameState == E_GameState::GameState_Fail) {
    SetEnabled(false);  // the engine sound ends with the failure
    return;
  }
  if (game->GameState != E_GameState::GameState_Battle) return;
  // Covers a Start that got no source and a component enabled again after OnDisable gave its
  // source back.
  if (!_source) TakeSource();
  Engine::AudioSource* source = _source.get();
  PlayerCarController* car = _controller.get();
  if (!source || !car) return;
  const PlayerCarInfo* info = car->CarInfo();
  // With no pedal held, or a maximum of 0 that cannot be divided by, the loop idles at _minVolume.
  float volume = _minVolume;
  if (info && car->IsClickMotorTorque() && info->MaxForwardDrivingForce() > 0)
    volume = car->CurDrivingForce() / info->MaxForwardDrivingForce();
  else if (info && car->IsClickBackMotorTorque() && info->MaxBackDrivingForce() > 0)
    volume = car->CurDrivingForce() / info->MaxBackDrivingForce();
  source->volume = std::clamp(volume, 0.0f, 1.0f);
  // The revs follow the force too, from idle pitch up.
  const float rev = (std::clamp(volume, _minVolume, 1.0f) - _minVolume) / std::max(1e-3f, 1 - _minVolume);
  // With the defaults, half the maximum force gives volume 0.5, rev (0.5 - 0.2) / 0.8 = 0.375 and
  // pitch 0.8 + 0.9 * 0.375 = 1.1375. The lower clamp keeps the pitch from falling under idle, and
  // the 1e-3 floor avoids a division by zero when _minVolume is 1.
  source->pitch = _minPitch + (_maxPitch - _minPitch) * rev;
}

void PlayerCarAudioController::OnDisable() {
  GameAudioManager* audio = GameCore::Game::AudioManager();
  if (audio && _source) audio->RecycleAudioSource(_source.get());
  // TakeSource returns early while a source is held, so without this a component enabled again
  // would keep using the one it gave back.
  _source = nullptr;
}

void PlayerCarAudioController::OnDestroy() {
  if (!_registered) return;
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem())
    bus->UnRegister(EventKey::PlayerCarData::PlayerHpDeduction,
                    GameCore::EventCallback::Bind(this, &PlayerCarAudioController::OnHpDeduction));
  _registered = false;
}

void PlayerCarAudioController::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_engineClip", _engineClip)("_CrashClip", _CrashClip)("_minVolume", _minVolume)("_minPitch", _minPitch)(
      "_maxPitch", _maxPitch);
}

}  // namespace GameCode
