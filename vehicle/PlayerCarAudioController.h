#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace GameCore {
class IBaseEventData;
}

namespace GameCode {

class PlayerCarController;

// The car's engine loop, louder and higher with the driving force, and its crash sound.
class PlayerCarAudioController : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::AudioClip> _engineClip;
  Engine::Ref<Engine::AudioClip> _CrashClip;
  float _minVolume = 0.2f;
  // The engine revs: pitch from idle to full driving force.
  float _minPitch = 0.8f;
  float _maxPitch = 1.7f;

  Engine::AudioSource* source() const { return _source.get(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Describe(Engine::Fields& fields) override;

 private:
  void TakeSource();
  void OnHpDeduction(GameCore::IBaseEventData* data);

  Engine::Ref<Engine::AudioSource> _source;
  Engine::Ref<PlayerCarController> _controller;
  bool _registered = false;
};

}  // namespace GameCode
