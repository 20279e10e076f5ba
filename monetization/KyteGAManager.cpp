/*
 * Sets up the Kyte analytics SDK over the Android bridge and posts a start and a quit message.
 * Awake keeps one instance and calls InitSDK, which passes the application and credentials to the
 * Java class before starting it, then sends GameStart. Each message is built in the SDK's static
 * state: BeginMsg creates it with the common fields, the caller adds its own, then PostMsg and
 * CompleteMsg finish it, so two messages must not be interleaved.
 */
#include "monetization/KyteGAManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/AndroidBridge.h"
#include "monetization/CommonTools.h"
#include "monetization/LoggerW.h"

namespace GameCode {

REGISTER_COMPONENT(KyteGAManager, "GameCode.KyteGAManager");

namespace {
std::int64_t NowStamp() { return CommonTools::ConvertTimeStamp(CommonTools::Now()); }
}  // namespace

void KyteGAManager::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  // Fields works on a long long, which need not be the same type as std::int64_t. The value goes
  // through a local and is copied back in case it was read in.
  long long id = appId;
  fields("appId", id)("appKey", appKey)("appSecret", appSecret);
  appId = id;
}

void KyteGAManager::Awake() {
  // A duplicate leaves before InitSDK, so it sends no second start message.
  if (Instance && Instance.get() != this) {
    Engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  Engine::DontDestroyOnLoad(gameObject());
  InitSDK();
}

std::string KyteGAManager::GetDeviceCate(bool handheld, const std::string& model) {
  if (!handheld) return "pc";
  // rfind from position 0 tests the prefix only: "iPad13,4" is a tablet, "My iPad" a phone.
  return model.rfind("iPad", 0) == 0 ? "tablet" : "phone";
}

// The desktop build is never a handheld.
std::string KyteGAManager::GetDeviceCate() { return GetDeviceCate(false, ""); }

void KyteGAManager::InitSDK() {
  if (_isInit) return;
  packName = kPackageName;
  // Kept for GameQuit, which reports the time played as the difference from this stamp.
  _startTime = NowStamp();
  LoggerW::Instance().Log("Game Start Time: " + std::to_string(static_cast<std::int32_t>(_startTime)));
  Engine::AndroidJavaClass player("com.unity3d.player.UnityPlayer");
  Engine::JavaValue activity = player.GetStatic("currentActivity");
  Engine::JavaValue application;
  // The bridge returns a variant; unless it holds a non-null object, application stays a default
  // value and is passed on as such.
  if (auto* object = std::get_if<Engine::JavaObjectPtr>(&activity); object && *object)
    application = (*object)->Call("getApplication");
  LoggerW::Instance().Log("Kyte Application" + Engine::ToString(application));

  Engine::AndroidJavaClass sdk(kSdkClass);
  // Application, region, id, key and secret are all set before InitKyteSDK is called, and the
  // start message goes out only after it.
  sdk.SetStatic("appIn", application);
  sdk.CallStatic("SetDefaultRegion");
  sdk.SetStatic("AppId", Engine::JavaValue(appId));
  LoggerW::Instance().Log("Kyte App Id: " + Engine::ToString(sdk.GetStatic("AppId")));
  sdk.SetStatic("AppKey", Engine::JavaValue(appKey));
  sdk.SetStatic("AppSecret", Engine::JavaValue(appSecret));
  sdk.CallStatic("InitKyteSDK");
  GameStart();
  _isInit = true;
  LoggerW::Instance().Log("Kyte GA Init Success!");
}

// Both messages open with who and where the game runs.
Engine::AndroidJavaClass KyteGAManager::BeginMsg() const {
  Engine::AndroidJavaClass sdk(kSdkClass);
  using V = Engine::JavaValue;
  // Opens a new message; the SetMsg calls that follow fill it in.
  sdk.CallStatic("CreateMsg");
  sdk.CallStatic("SetMsg", {V(std::string("game_id")), V(std::string())});
  sdk.CallStatic("SetMsg", {V(std::string("pack_name")), V(packName)});
  sdk.CallStatic("SetMsg", {V(std::string("gaid")), V(std::string())});
  sdk.CallStatic("SetMsg", {V(std::string("device_category")), V(GetDeviceCate())});
  return sdk;
}

void KyteGAManager::GameStart() {
  Engine::AndroidJavaClass sdk = BeginMsg();
  using V = Engine::JavaValue;
  sdk.CallStatic("SetMsg", {V(std::string("enter_id")), V(std::string())});
  sdk.CallStatic("SetMsgInt", {V(std::string("client_time")), V(static_cast<int>(NowStamp()))});
  sdk.CallStatic("PostMsg", {V(std::string("10001")), V(std::string("101"))});
  sdk.CallStatic("CompleteMsg");
  LoggerW::Instance().Log("========== Game Start Kyte");
}

void KyteGAManager::GameQuit() {
  Engine::AndroidJavaClass sdk = BeginMsg();
  using V = Engine::JavaValue;
  sdk.CallStatic("SetMsg", {V(std::string("uin")), V(std::string())});
  sdk.CallStatic("SetMsg", {V(std::string("role_name")), V(std::string())});
  sdk.CallStatic("SetMsg", {V(std::string("role_id")), V(std::string())});
  // Time played since InitSDK: started at stamp 1000 and quitting at 1600, it sends 600.
  sdk.CallStatic("SetMsgInt", {V(std::string("allonline_time")), V(static_cast<std::int64_t>(NowStamp() - _startTime))});
  sdk.CallStatic("SetMsgInt", {V(std::string("client_time")), V(static_cast<int>(NowStamp()))});
  sdk.CallStatic("PostMsg", {V(std::string("60001")), V(std::string("601"))});
  sdk.CallStatic("CompleteMsg");
  LoggerW::Instance().Log("========== Game Quit Kyte");
}

// Without a finished InitSDK there is no start message to match, so none is sent for the quit
// either, as with a duplicate destroyed in Awake.
void KyteGAManager::OnApplicationQuit() {
  // One quit message a run.
  if (quitSent_ || !_isInit) return;
  quitSent_ = true;
  GameQuit();
}

}  // namespace GameCode
