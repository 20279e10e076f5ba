#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class AudioSource;
class Camera;
class Collider2D;
}  // namespace Engine

namespace GameCode {

// A mascot's voice. It plays only while the mascot is on screen: a source is borrowed
// from the audio manager when there is something to hear and given back as soon as the
// mascot leaves the view, so mascots far down the road hold no sources.
class MascotAudioController : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::AudioClip> _idleStateClip;
  Engine::Ref<Engine::AudioClip> _hitStateClip;
  Engine::Ref<Engine::AudioClip> _deathStateClip;
  float _audioMinDistance = 0.5f;
  float _audioMaxDistance = 3;
  // Kept for the scenes; nothing reads it.
  float _idleInterval = 2;

  Engine::AudioClip* IdleStateClip() const { return _idleStateClip.get(); }
  Engine::AudioClip* HitStateClip() const { return _hitStateClip.get(); }
  Engine::AudioClip* DeathStateClip() const { return _deathStateClip.get(); }
  Engine::AudioSource* Source() const { return _source.get(); }

  void EnterIdleState() { PlayStateClip(_idleStateClip.get()); }
  void EnterHitState() { PlayStateClip(_hitStateClip.get()); }
  void EnterDeathState() { PlayStateClip(_deathStateClip.get()); }
  // Gives a held source back to the audio manager.
  void ReleaseSource();
  // Whether the mascot overlaps the camera's view.
  bool IsOnScreen() const;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void Describe(Engine::Fields& fields) override;

 private:
  void PlayStateClip(Engine::AudioClip* clip);

  Engine::Ref<Engine::AudioSource> _source;
  Engine::Ref<Engine::Camera> _camrea;
  Engine::Ref<Engine::Collider2D> _collider;
};

}  // namespace GameCode
