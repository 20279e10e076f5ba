#pragma once
#include "engine/core/Behaviour.h"

namespace GameCode {

// The analytics session: runs while the app is in the foreground, and reports the
// connection type, the time stamp and the play time.
class PavoAnalyticsManager : public Engine::Behaviour {
 public:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnGameInit();

 private:
  void ReportPlaytime();
};

}  // namespace GameCode
