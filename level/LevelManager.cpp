/*
 * Turns a level number or an endless id into a scene load, and reports how runs start and end to
 * analytics. A load asks for the unload of the current scene, looks the id up in the config
 * tables, stores it in _curLoadLevel and passes the scene name to the game's scene manager. The
 * stored id is what the rest works from: the mascot count, the HP drain, the unlock and the choice
 * of the next level read it. During a replay the same loads run, but no report is sent and no ad
 * is shown.
 */
#include "level/LevelManager.h"

#include <charconv>
#include <stdexcept>

#include "config/GameDataManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Resources.h"
#include "engine/sdk/AdjustSdk.h"
#include "engine/sdk/GameAnalyticsSdk.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/GameSceneManager.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/Profile.h"
#include "game/ReplayMode.h"
#include "monetization/BaseAdsManager.h"
#include "monetization/PavoGA.h"

namespace GameCode {

REGISTER_COMPONENT(LevelManager, "GameCode.LevelManager");

namespace {

GameDataManager& Tables() {
  GameDataManager* tables = GameDataManager::GetInstance();
  // Read at start-up as a rule; a level load before that reads them itself.
  if (!tables->IsInitialized()) tables->Init();
  return *tables;
}

// Null is passed on after the error is logged, so a caller has to test the result before using it.
GameCore::GameSceneManager* Scenes() {
  GameCore::GameSceneManager* scenes = GameCore::Game::SceneManager();
  if (!scenes) GameCore::Message::Error("LevelManager: the game has no GameSceneManager; no level scene is loaded");
  return scenes;
}

// Null for an id the table lacks, where FindLevel throws: the getters built on this fall back to 0
// instead of failing.
const LevelInfo* LoadedLevel(int level) {
  const auto& levels = Tables().AllLevelDict();
  auto found = levels.find(level);
  return found == levels.end() ? nullptr : &found->second;
}

// A paced interstitial; without an ad manager there is simply no ad.
void ShowInterstitial() {
  if (ReplayMode::Active()) return;  // a replay shows no ads
  if (BaseAdsManager* ads = BaseAdsManager::INSTANCE.get()) ads->ShowNormalInterstitial();
}

}  // namespace

int LevelManager::CurLevelMascotCount() const {
  // An endless id is no level number: read as one it would give the endless map the
  // mascots of an unrelated level, icons that can never light up.
  if (const ::GameManager* manager = GameCore::Game::GameManager())
    if (manager->LevelMode == E_LevelMode::Endless) return 0;
  const LevelInfo* info = LoadedLevel(_curLoadLevel);
  return info ? info->LevelMaxMascotCount : 0;
}

int LevelManager::CurLevelDeductBloodEverySecond() const {
  const LevelInfo* info = LoadedLevel(_curLoadLevel);
  return info ? info->DeductBloodEverySecond : 0;
}

int LevelManager::CurBossLevelDeductBloodEverySecond() const { return CurLevelDeductBloodEverySecond(); }

// Passes on the loaded level, not the highest unlocked one, so it has to run before another load
// replaces _curLoadLevel.
bool LevelManager::TryUpGradeLevel() {
  Profile* profile = GameCore::Game::Profile();
  if (!profile) {
    GameCore::Message::Error("LevelManager: there is no profile to unlock the next level in");
    return false;
  }
  return profile->TryUpGradeLevel(_curLoadLevel);
}

void LevelManager::StartLevelTimer(int level) {
  if (ReplayMode::Active()) return;
  // The cast drops the fraction: 12.9 seconds is kept as 12.
  _curLevelTime = static_cast<int>(Engine::Time::time());
  Engine::GameAnalyticsSdk::CustomFields fields = {{"level", level}};
  Engine::GameAnalyticsSdk::Instance().NewDesignEvent("GA:Level_Start", fields, false);
  GameCore::Message::Log("kxo print GA:Level_Start");
}

// A failed run sends one progress event, chosen by the level mode, and stops there. A completed
// run sends the progress event and then up to two Adjust events that carry the level and the time
// it took.
void LevelManager::EndLevelTimer(int level, bool complete) {
  if (ReplayMode::Active()) return;  // a replay reports nothing
  if (!complete) {
    const ::GameManager* manager = GameCore::Game::GameManager();
    if (manager && manager->LevelMode == E_LevelMode::Endless)
      PavoGA::ProgressEndLessFail(level);
    else
      PavoGA::ProgressFail(level);
    return;
  }
  // The run's start as the start report stored it, before the complete report moves it.
  const float startTime = Engine::PlayerPrefs::GetFloat(PavoGA::kPlaytimeKey, 0.0f);
  PavoGA::ProgressComplete(level);
  char text[32];
  // to_chars writes no terminating zero, so the string below is built from the range it returns. A
  // start of 100.5 and a time of 142.75 give "42.25"; 32 characters hold the shortest form of any
  // float or double.
  auto written = std::to_chars(text, text + sizeof text, Engine::Time::time() - startTime);
  const std::string costTime(text, written.ptr);
  auto track = [&](const std::string& token) {
    Engine::AdjustEvent event(token);
    event.addCallbackParameter("level", std::to_string(level));
    event.addCallbackParameter("costtime", costTime);
    Engine::AdjustSdk::Instance().trackEvent(event);
  };
  // An empty token means the event is skipped; AdjustToken has logged the warning by then.
  const std::string token = AdjustToken("LevelComplete");
  if (!token.empty()) track(token);
  // Milestones come on top of the general event: level 10 sends "LevelComplete" and "Level10",
  // level 7 only the first.
  if (level == 5 || level == 10 || level == 20) {
    const std::string milestone = AdjustToken("Level" + std::to_string(level));
    if (!milestone.empty()) track(milestone);
  }
}

std::string LevelManager::AdjustToken(const std::string& name) {
  // The tokens belong to the game's Adjust account and live in a settings file.
  const nlohmann::json* tokens = Engine::Resources::LoadJson(kAdjustTokensPath);
  // The order of the tests matters: contains comes before the indexing because operator[] on a
  // const json must not be given a missing key, and is_string comes before get, which throws on
  // another type.
  if (tokens && tokens->is_object() && tokens->contains(name) && (*tokens)[name].is_string())
    return (*tokens)[name].get<std::string>();
  GameCore::Message::Warning(std::string(kAdjustTokensPath) + " has no Adjust token \"" + name + "\"; the event is not sent");
  return "";
}

void LevelManager::LoadCurLevel() { LoadCurLevel(Callback{}); }

// Without a profile it returns before the unload, so the current scene stays and the callback is
// dropped.
void LevelManager::LoadCurLevel(Callback callback) {
  int level = 0;
  if (!UnlockedLevel(level)) return;
  UnloadCurrentScene();
  if (!ReplayMode::Active()) PavoGA::ProgressStart(level);
  // Throws for an unknown level before _curLoadLevel is assigned, so that field still names the
  // previous level.
  const LevelInfo& info = FindLevel(level);
  _curLoadLevel = level;
  LoadLevelScene(info.LevelName, std::move(callback));
  ShowInterstitial();
}

void LevelManager::LoadNextLevel() { LoadNextLevel(Callback{}); }

// Counts on from the loaded level, not from the highest unlocked one: with level 3 loaded and 12
// unlocked, the profile is asked what follows 3, while LoadCurLevel would load 12.
void LevelManager::LoadNextLevel(Callback callback) {
  int level = 0;
  if (!NextLevel(_curLoadLevel, level)) return;
  UnloadCurrentScene();
  if (!ReplayMode::Active()) PavoGA::ProgressStart(level);
  const LevelInfo& info = FindLevel(level);
  _curLoadLevel = level;
  LoadLevelScene(info.LevelName, std::move(callback));
  ShowInterstitial();
}

void LevelManager::LoadLevelByIndex(int level) { LoadLevelByIndex(level, Callback{}); }

// Needs no profile, as the caller names the level; nothing here checks whether it is unlocked.
void LevelManager::LoadLevelByIndex(int level, Callback callback) {
  if (!ReplayMode::Active()) PavoGA::ProgressStart(level);
  UnloadCurrentScene();
  const LevelInfo& info = FindLevel(level);
  _curLoadLevel = level;
  LoadLevelScene(info.LevelName, std::move(callback));
  ShowInterstitial();
}

// Sends no start report and shows no interstitial, unlike the loads of numbered levels above.
void LevelManager::LoadBossLevelByIndex(int level, Callback callback) {
  UnloadCurrentScene();
  // Boss levels are numbered levels whose scene also has a boss entry; the index table
  // of boss levels is empty, so a load by index finds no scene.
  const BossLevelInfo* boss = nullptr;
  if (const auto* bosses = Tables().AllBossLevelDict())
    if (auto found = bosses->find(level); found != bosses->end()) boss = &found->second;
  if (!boss) throw std::out_of_range("The boss level table has no level " + std::to_string(level));
  // Reached only for a level that has a boss entry; after the throw above the field keeps its
  // earlier id.
  _curLoadLevel = level;
  LoadLevelScene(boss->LevelName, std::move(callback));
}

void LevelManager::LoadEndLessLevelByID(int ID, Callback callback) {
  UnloadCurrentScene();
  const auto& endless = Tables().AllEndessLevelDict();
  auto found = endless.find(ID);
  // An unknown id is logged, not thrown as for numbered levels. The unload has been requested by
  // now, while the start report and the change of _curLoadLevel are still ahead and do not happen.
  if (found == endless.end()) {
    GameCore::Message::Error("EndlessLevlelConfig has no endless level " + std::to_string(ID));
    return;
  }
  if (!ReplayMode::Active()) PavoGA::ProgressEndLessStart(ID);
  // Endless ids share this field with level numbers, so only the game manager's LevelMode tells
  // which of the two it holds.
  _curLoadLevel = ID;
  LoadLevelScene(found->second.LevelName, std::move(callback));
}

// Reads the current scene's name at the moment of the call, which is why each load runs it before
// asking for the new scene.
void LevelManager::UnloadCurrentScene() {
  if (GameCore::GameSceneManager* scenes = Scenes()) scenes->TryUnLoadSceneAsync(scenes->CurrentSceneName());
}

// An additive load leaves the other scenes in place, so the old one goes only through
// UnloadCurrentScene. Without a scene manager the callback is dropped.
void LevelManager::LoadLevelScene(const std::string& sceneName, Callback callback) {
  if (GameCore::GameSceneManager* scenes = Scenes())
    scenes->LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive, std::move(callback), true);
}

const LevelInfo& LevelManager::FindLevel(int level) {
  const auto& levels = Tables().AllLevelDict();
  auto found = levels.find(level);
  if (found == levels.end()) throw std::out_of_range("LevelConfig has no level " + std::to_string(level));
  return found->second;
}

// On false, `level` is left as the caller set it and must not be used as a result.
bool LevelManager::UnlockedLevel(int& level) {
  const Profile* profile = GameCore::Game::Profile();
  if (!profile) {
    GameCore::Message::Error("LevelManager: there is no profile to read the unlocked level from");
    return false;
  }
  level = profile->UnLockLevel();
  return true;
}

bool LevelManager::NextLevel(int after, int& level) {
  const Profile* profile = GameCore::Game::Profile();
  if (!profile) {
    GameCore::Message::Error("LevelManager: there is no profile to find the next level from");
    return false;
  }
  level = profile->GetNextLevel(after);
  return true;
}

}  // namespace GameCode
