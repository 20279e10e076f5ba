// Figures of the engine core and the game's spine.
#include <filesystem>
#include <unistd.h>

#include "app/GameApp.h"
#include "bench/Bench.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "framework/EventSystem.h"
#include "game/GameTestAccess.h"

namespace {

// The process id keeps two benches running at once out of each other's folder. What is already at
// that path is deleted, and the folder itself is not created here.
std::filesystem::path ScratchData(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("tumbleroad-bench-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  return dir;
}

// One frame of the game scene with nothing but the root and its managers.
double EmptyFrameMicroseconds() {
  auto data = ScratchData("empty");
  GameLaunch launch;
  launch.executable = "bench";
  launch.dataDir = data.string();
  std::string error;
  if (!GameApp::Start(launch, &error)) return -1;
  // Two simulated seconds (120 frames) pass untimed, so work done in the first frames after the
  // start stays out of the figure.
  for (int i = 0; i < 120; ++i) Engine::Tick(1.0f / 60.0f);
  double seconds = Bench::SecondsPerCall([] { Engine::Tick(1.0f / 60.0f); });
  GameApp::Stop();
  GameCore::GameTestAccess::Clear();
  std::filesystem::remove_all(data);
  return seconds * 1e6;
}

struct Listener {
  int calls = 0;
  void On(GameCore::IBaseEventData*) { ++calls; }
};

// Times one InvokeEvent on a bus with ten callbacks bound to the same event; the key and payload
// are built once, outside the timed call.
double RaiseTenListenersNanoseconds() {
  Engine::Runtime::Reset();
  auto* bus = Engine::GameObject::Create("EventSystem")->AddComponent<GameCore::EventSystem>();
  Listener listeners[10];
  for (auto& l : listeners) bus->Register("PlayerGoldBalanceChange", GameCore::EventCallback::Bind(&l, &Listener::On));
  GameCore::EventData<int, int> payload(1, 0);
  const std::string key = "PlayerGoldBalanceChange";
  double seconds = Bench::SecondsPerCall([&] { bus->InvokeEvent(key, &payload); });
  // The callbacks were bound to listeners on this stack frame, so the runtime is reset while they
  // still exist.
  Engine::Runtime::Reset();
  return seconds * 1e9;
}

Bench::Register emptyFrame(0, "empty_frame_us", EmptyFrameMicroseconds);
Bench::Register eventRaise(1, "event_raise_10_listeners_ns", RaiseTenListenersNanoseconds);

}  // namespace
