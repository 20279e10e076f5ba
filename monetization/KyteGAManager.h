#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/sdk/AndroidBridge.h"

namespace GameCode {

// Drives the in-house analytics SDK through the Android bridge: one start message when
// it is set up, one quit message when the app quits.
class KyteGAManager : public Engine::Behaviour {
 public:
  static constexpr const char* kSdkClass = "com.tessaline.kyteinit.KyteSDKInit";
  static constexpr const char* kPackageName = "com.tumbleroad.game";

  static inline Engine::Ref<KyteGAManager> Instance;

  std::int64_t appId = 0;
  std::string appKey;
  std::string appSecret;
  std::string packName;

  void Awake() override;
  void OnApplicationQuit() override;
  void Describe(Engine::Fields& fields) override;

  void InitSDK();
  void GameStart();
  void GameQuit();
  // "phone", "tablet" (a handheld whose model starts with iPad) or "pc".
  static std::string GetDeviceCate();
  static std::string GetDeviceCate(bool handheld, const std::string& model);

 private:
  Engine::AndroidJavaClass BeginMsg() const;
  bool _isInit = false;
  std::int64_t _startTime = 0;
  bool quitSent_ = false;
};

}  // namespace GameCode
