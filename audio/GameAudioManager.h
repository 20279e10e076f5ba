#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "audio/AudioClipType.h"
#include "audio/BgmType.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "framework/ObjPool.h"

namespace Engine {
class AudioClip;
class AudioListener;
class AudioMixer;
class AudioSource;
class Transform;
}  // namespace Engine

namespace GameCode {

class AudioConfig;

// Plays every sound of the game: the music loop, interface sounds by name, and
// positioned effects heard from the car. Sources are pooled and clips cached.
class GameAudioManager : public Engine::Behaviour {
 public:
  Engine::AudioSource* PlayBGM(BgmType type);
  Engine::AudioSource* PlaySource(AudioClipType clipType);
  Engine::AudioSource* PlaySource(Engine::AudioClip* clip, Engine::Vector3 playPos);
  Engine::AudioSource* RquestAudioSource();
  void RecycleAudioSource(Engine::AudioSource* source);

  float GetCurBGMVolume() const;
  float GetCurSourceVolume() const;
  std::pair<float, float> GetBGMMinAndMaxVolume() const;
  std::pair<float, float> GetSourceMinAndMaxVolume() const;
  void UpdateBgmVolume(float volume);
  void UpdateSourceVolume(float volume);
  void UpdateBgmMute(bool mute);
  void UpdateSourceMute(bool mute);
  bool BgmMute() const;
  float BgmVolume() const;
  bool SourceMute() const;
  float SourceVolume() const;

  // The cached clip "Audio/" + name; null (with the error logged) when there is none.
  Engine::AudioClip* GetClip(const std::string& name);

  AudioConfig* config() const { return _config; }
  Engine::AudioMixer* mixer() const { return _mixer; }
  Engine::AudioSource* bgmSource() const { return _bgmSource.get(); }
  Engine::AudioListener* listener() const { return _listener.get(); }
  size_t IdleSourceCount() const { return _sourcePool ? _sourcePool->IdleCount() : 0; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Keys of the key-value store that keep the two groups' volumes between runs.
  static constexpr const char* kBgmKey = "Audio_Bgm";
  static constexpr const char* kSourceKey = "Audio_Source";

 private:
  Engine::AudioSource* TakeSource();
  void RecycleAfter(Engine::AudioSource* source, float seconds);
  void SetUp();

  AudioConfig* _config = nullptr;
  Engine::AudioMixer* _mixer = nullptr;
  std::unique_ptr<GameCore::ObjPool<Engine::AudioSource>> _sourcePool;
  std::map<std::string, Engine::AudioClip*> clipDict;
  Engine::Ref<Engine::AudioSource> _bgmSource;
  Engine::Ref<Engine::Transform> _selfTrans;
  // The listener rides on its own child, so sources under the manager stay where they were played.
  Engine::Ref<Engine::AudioListener> _listener;
  bool _setUp = false;
};

}  // namespace GameCode
