#pragma once
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace GameCode {

// The boot scene's loader: loads the game scene in the background and lets it take over
// once the load is at 90 % and the app-open protection time is over; reports the launch.
class GameInit : public Engine::Behaviour {
 public:
  static constexpr const char* kFirstTimeKey = "FIRST_TIME";

  float ForceEnterGameCd = 5;
  bool isNext = false;
  // Adjust tokens of the launch reports.
  std::string firstLaunchToken = "f1t8kz";
  std::string everyLaunchToken = "e5l2wq";

  void Awake() override;
  void Start() override;
  void Describe(Engine::Fields& fields) override;

  void LoadNext();
  void DestroyAd();
  static std::string NetworkType();
  // Now as .NET ticks (100 ns since 0001-01-01 UTC), as decimal text.
  static std::string UtcTicks();

  // The load of the game scene, for the loading bar; null before start.
  const Engine::AsyncOperationPtr& load() const { return _load; }

 private:
  Engine::Routine Loading();
  Engine::AsyncOperationPtr _load;
};

}  // namespace GameCode
