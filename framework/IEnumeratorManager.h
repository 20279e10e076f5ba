#pragma once
#include <functional>
#include <unordered_map>
#include <utility>

#include "engine/core/Routine.h"
#include "framework/MonoBaseSington.h"

namespace GameCore {

// The routine host for waits that must outlive the object (or level scene) that began them.
class IEnumeratorManager : public MonoBaseSington<IEnumeratorManager> {
 public:
  // Waits `time` seconds of game time (frozen while the time scale is 0), then calls `func`.
  void DelayCall(float time, std::function<void()> func);
  // Calls `func` at the end of this frame, after drawing.
  void NextFrameCall(std::function<void()> func);

  Engine::Coroutine Start_NewCoroutine(Engine::Routine routine);
  // Runs a recorded routine again from where it was stopped.
  void Restart_Coroutine(const Engine::Coroutine& handle);
  void Close_Coroutine(const Engine::Coroutine& handle);

  const Engine::WaitForEndOfFrame& AwaitCurrentFrameEnd() const { return _awaitCurrentFrameEnd; }
  const Engine::WaitForSeconds& AwaitFixedTime() const { return _awaitFixedTime; }

  size_t RecordedCount() const { return m_Dict.size(); }

 protected:
  void InitLogic() override;

 private:
  Engine::WaitForEndOfFrame _awaitCurrentFrameEnd;
  Engine::WaitForSeconds _awaitFixedTime{0.2f};
  std::unordered_map<Engine::Coroutine, std::pair<Engine::Coroutine, Engine::Routine>> m_Dict;
};

}  // namespace GameCore
