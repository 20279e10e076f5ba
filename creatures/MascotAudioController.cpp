/*
 * Plays a mascot's idle, hit and death clips through one source borrowed from the audio manager. A
 * request first checks the camera view: off screen the source is given back and nothing plays, on
 * screen one is borrowed if none is held, and later clips reuse it. The view is checked when a
 * clip is requested, not on each frame.
 */
#include "creatures/MascotAudioController.h"

#include "audio/GameAudioManager.h"
#include "creatures/MascotController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "framework/CameraHelper.h"
#include "game/Game.h"

namespace GameCode {

REGISTER_COMPONENT(MascotAudioController, "GameCode.MascotAudioController");

void MascotAudioController::Awake() { _collider = GetComponent<Engine::Collider2D>(); }

void MascotAudioController::Start() { _camrea = MascotController::LevelCamera(); }

bool MascotAudioController::IsOnScreen() const {
  // While the cached camera is empty, as before Start, it is looked up on the spot. A missing
  // camera or collider counts as off screen.
  const Engine::Camera* camera = _camrea ? _camrea.get() : MascotController::LevelCamera();
  const Engine::Collider2D* collider = _collider.get();
  return camera && collider && GameCore::CameraHelper::ObjIsView(*camera, *collider);
}

void MascotAudioController::PlayStateClip(Engine::AudioClip* clip) {
  if (!IsOnScreen()) {
    ReleaseSource();
    return;
  }
  if (!_source) {
    GameAudioManager* audio = GameCore::Game::AudioManager();
    Engine::AudioSource* source = audio ? audio->RquestAudioSource() : nullptr;
    // With no source to lend this clip is skipped, and the next request tries again.
    if (!source) return;
    Engine::Transform* mount = transform()->childCount() > 0 ? transform()->GetChild(0) : transform();
    source->transform()->SetParent(mount, false);
    source->transform()->SetLocalPosition({0, 0, 0});
    source->spatialBlend = 1;
    source->minDistance = _audioMinDistance;
    source->maxDistance = _audioMaxDistance;
    _source = source;
  }
  _source->clip = clip;
  _source->Play();
}

void MascotAudioController::ReleaseSource() {
  if (!_source) return;
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->RecycleAudioSource(_source.get());
  // Vanish and the OnDisable handlers can call this one after another; clearing the reference
  // keeps the source from being recycled twice.
  _source = nullptr;
}

void MascotAudioController::OnDisable() { ReleaseSource(); }

void MascotAudioController::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_idleStateClip", _idleStateClip)("_hitStateClip", _hitStateClip)("_deathStateClip", _deathStateClip)(
      "_audioMinDistance", _audioMinDistance)("_audioMaxDistance", _audioMaxDistance)("_idleInterval", _idleInterval);
}

}  // namespace GameCode
