/*
 * Plays music, interface sounds and positioned effects through pooled audio sources. Awake loads
 * the settings and the mixer; SetUp then makes the listener and the pool and applies the stored
 * volumes. A play call finds its clip, takes a source with fresh settings, starts it and, except
 * for music, schedules its return to the pool. Volume and mute calls change the shared settings
 * object and store the result at once. In battle the listener follows the player's car.
 */
#include "audio/GameAudioManager.h"

#include "audio/AudioConfig.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "framework/Message.h"
#include "framework/ResManager.h"
#include "game/Game.h"
#include "game/GameManager.h"

namespace GameCode {

REGISTER_COMPONENT(GameAudioManager, "GameCode.GameAudioManager");

namespace {
// Positioned effects are heard fully near the car and fade out over a screen or two.
constexpr float kEffectMinDistance = 8;
constexpr float kEffectMaxDistance = 40;

// The static object lives until the program ends, so the manager can hold a plain pointer to it.
// Its defaults still name a mixer for Awake to load.
AudioConfig* FallbackConfig() {
  static AudioConfig config;  // a missing asset still gives working groups
  return &config;
}
}  // namespace

// Has to run before anything else here: SetUp and the volume methods use _config without a null
// check. After it _config is always set, to the asset or to the fallback.
void GameAudioManager::Awake() {
  _config = GameCore::ResManager::Instance()->SyncLoadAsset<AudioConfig>("Config/Audio/AudioConfig");
  if (!_config) {
    GameCore::Message::Error("The sound settings \"Config/Audio/AudioConfig\" are missing; sound plays at full volume");
    _config = FallbackConfig();
  }
  _mixer = Engine::Resources::Load<Engine::AudioMixer>(_config->_mixer);
  _selfTrans = transform();
}

void GameAudioManager::Start() { SetUp(); }

// Runs once, from Start or from the first TakeSource, whichever comes first, so a sound asked for
// before Start still finds a pool.
void GameAudioManager::SetUp() {
  if (_setUp) return;
  _setUp = true;
  _listener = GetComponentInChildren<Engine::AudioListener>();
  if (!_listener) {
    Engine::GameObject* ear = Engine::GameObject::Create("AudioListener");
    ear->transform()->SetParent(transform(), false);
    _listener = ear->AddComponent<Engine::AudioListener>();
  }
  Engine::GameObject* prefab = Engine::GameObject::Create("SourcePrefab");
  prefab->transform()->SetParent(transform(), false);
  prefab->AddComponent<Engine::AudioSource>();
  // The template is only there to be copied by the pool, so its object stays inactive.
  prefab->SetActive(false);
  Engine::GameObject* parent = Engine::GameObject::Create("SourceParent");
  parent->transform()->SetParent(transform(), false);
  _sourcePool = std::make_unique<GameCore::ObjPool<Engine::AudioSource>>(
      prefab->GetComponent<Engine::AudioSource>(), 0, parent->transform());

  // Volumes the player set in an earlier run win over the configured ones.
  _config->_bgmData.Restore(kBgmKey);
  _config->_sourceData.Restore(kSourceKey);
  // Init comes after Restore because it writes the volume to the mixer and looks up the group that
  // TakeSource assigns to sources.
  _config->_bgmData.Init(_mixer);
  _config->_sourceData.Init(_mixer);
}

void GameAudioManager::Update() {
  ::GameManager* game = GameCore::Game::GameManager();
  if (!game || game->GameState != E_GameState::GameState_Battle || !_listener) return;
  Engine::Vector3 car;
  // A car at rest leaves the ear where it is (a move is work for everything that watches).
  if (GameCore::Game::CurPlayerCarPosition(car) && _listener->transform()->position() != car)
    _listener->transform()->SetPosition(car);
}

// With the pool gone, TakeSource returns null and RecycleAudioSource no longer hands anything
// back; SetUp does not build a second pool because _setUp stays true.
void GameAudioManager::OnDestroy() { _sourcePool.reset(); }

// Only clips that were found are cached, so a missing one is looked for, and reported, again on
// each call.
Engine::AudioClip* GameAudioManager::GetClip(const std::string& name) {
  if (auto it = clipDict.find(name); it != clipDict.end() && it->second) return it->second;
  Engine::AudioClip* clip = GameCore::ResManager::Instance()->SyncLoadAsset<Engine::AudioClip>("Audio/" + name);
  if (!clip) {
    GameCore::Message::Error("未找到" + name + "的音频文件,请检查音频文件夹下是否存在");
    return nullptr;
  }
  clipDict[name] = clip;
  return clip;
}

// A pooled source still carries its last user's settings, so they are reset here. Without this, an
// interface sound could inherit spatialBlend 1 from a positioned effect and fade with distance.
Engine::AudioSource* GameAudioManager::TakeSource() {
  SetUp();
  Engine::AudioSource* source = _sourcePool ? _sourcePool->RquestObj() : nullptr;
  if (!source) return nullptr;
  source->clip = nullptr;
  source->loop = false;
  source->volume = 1;
  source->pitch = 1;
  source->spatialBlend = 0;
  source->rolloffMode = Engine::AudioRolloffMode::Linear;
  source->outputAudioMixerGroup = _config->_sourceData.Group();
  return source;
}

Engine::AudioSource* GameAudioManager::PlayBGM(BgmType type) {
  Engine::AudioClip* clip = GetClip(BgmTypeName(type));
  if (!clip) return nullptr;
  // The music keeps one source, which is not scheduled for return; later calls just change its
  // clip. A new source is taken only if the reference has become empty.
  if (!_bgmSource) {
    _bgmSource = TakeSource();
    if (!_bgmSource) return nullptr;
    _bgmSource->outputAudioMixerGroup = _config->_bgmData.Group();
    _bgmSource->loop = true;
  }
  _bgmSource->clip = clip;
  _bgmSource->Play();
  return _bgmSource.get();
}

Engine::AudioSource* GameAudioManager::PlaySource(AudioClipType clipType) {
  Engine::AudioClip* clip = GetClip(AudioClipTypeName(clipType));
  if (!clip) return nullptr;
  Engine::AudioSource* source = TakeSource();
  if (!source) return nullptr;
  source->clip = clip;
  source->Play();
  // The extra half second lets the clip finish before its source is stopped: a 1.2 s clip gives
  // its source back after 1.7 s.
  RecycleAfter(source, clip->length() + 0.5f);
  return source;
}

Engine::AudioSource* GameAudioManager::PlaySource(Engine::AudioClip* clip, Engine::Vector3 playPos) {
  if (!clip) return nullptr;
  Engine::AudioSource* source = TakeSource();
  if (!source) return nullptr;
  source->transform()->SetPosition(playPos);
  // Full spatial blend makes the distance to the listener count; TakeSource leaves it at 0 for
  // other sounds.
  source->spatialBlend = 1;
  source->minDistance = kEffectMinDistance;
  source->maxDistance = kEffectMaxDistance;
  source->clip = clip;
  source->Play();
  RecycleAfter(source, clip->length() + 0.5f);
  return source;
}

// No return is scheduled for this source, so the caller gives it back with RecycleAudioSource.
Engine::AudioSource* GameAudioManager::RquestAudioSource() { return TakeSource(); }

void GameAudioManager::RecycleAudioSource(Engine::AudioSource* source) {
  if (!source || !source->IsAlive() || !source->gameObject()) return;
  // A source that goes with its dying owner is not taken back.
  if (source->gameObject()->isDestroying()) return;
  // Stopped before it is pooled, so that it does not go on sounding while idle.
  if (source->isPlaying()) source->Stop();
  if (_sourcePool) _sourcePool->RecycleObj(source);
}

// The coroutine gets its values as parameters, which are copied into its frame; lambda captures
// would be gone once the temporary lambda is destroyed, before the wait ends. The Ref covers a
// source destroyed meanwhile, since RecycleAudioSource ignores null.
void GameAudioManager::RecycleAfter(Engine::AudioSource* source, float seconds) {
  Engine::Ref<Engine::AudioSource> held = source;
  // Game time: a full-screen ad that stops the game keeps the source until it resumes.
  StartCoroutine([](GameAudioManager* self, Engine::Ref<Engine::AudioSource> s, float wait) -> Engine::Routine {
    co_await Engine::WaitForSeconds{wait};
    self->RecycleAudioSource(s.get());
  }(this, held, seconds));
}

float GameAudioManager::GetCurBGMVolume() const { return _config->_bgmData.Volume(); }
float GameAudioManager::GetCurSourceVolume() const { return _config->_sourceData.Volume(); }
std::pair<float, float> GameAudioManager::GetBGMMinAndMaxVolume() const {
  return {_config->_bgmData.MinVolume(), _config->_bgmData.MaxVolume()};
}
std::pair<float, float> GameAudioManager::GetSourceMinAndMaxVolume() const {
  return {_config->_sourceData.MinVolume(), _config->_sourceData.MaxVolume()};
}

void GameAudioManager::UpdateBgmVolume(float volume) {
  _config->_bgmData.UpdateVolume(volume);
  // Stored on each change, so the next run's SetUp restores it.
  _config->_bgmData.Save(kBgmKey);
}

void GameAudioManager::UpdateSourceVolume(float volume) {
  _config->_sourceData.UpdateVolume(volume);
  _config->_sourceData.Save(kSourceKey);
}

void GameAudioManager::UpdateBgmMute(bool mute) {
  if (mute)
    _config->_bgmData.MuteVolume();
  else
    _config->_bgmData.RecoverVolume();
  // Saves the mute flag and the level from before the mute, so unmuting in a later run still finds
  // that level.
  _config->_bgmData.Save(kBgmKey);
}

void GameAudioManager::UpdateSourceMute(bool mute) {
  if (mute)
    _config->_sourceData.MuteVolume();
  else
    _config->_sourceData.RecoverVolume();
  _config->_sourceData.Save(kSourceKey);
}

bool GameAudioManager::BgmMute() const { return _config->_bgmData.IsMute(); }
// While muted through UpdateBgmMute this is the low end of the range, not the level that unmuting
// brings back.
float GameAudioManager::BgmVolume() const { return _config->_bgmData.Volume(); }
bool GameAudioManager::SourceMute() const { return _config->_sourceData.IsMute(); }
float GameAudioManager::SourceVolume() const { return _config->_sourceData.Volume(); }

}  // namespace GameCode
