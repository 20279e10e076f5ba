/*
 * Runs delayed calls and caller-supplied routines as coroutines on this component. DelayCall and
 * NextFrameCall are not recorded, while Start_NewCoroutine files the routine under its handle,
 * which Restart_Coroutine and Close_Coroutine look up.
 */
#include "framework/IEnumeratorManager.h"

#include "engine/core/ComponentRegistry.h"

namespace GameCore {

REGISTER_COMPONENT(IEnumeratorManager, "GameCore.IEnumeratorManager");

namespace {
// Parameters are taken by value so that the coroutine frame owns them after DelayCall has
// returned.
Engine::Routine Delayed(float time, std::function<void()> func) {
  co_await Engine::WaitForSeconds{time};
  if (func) func();
}

Engine::Routine AtFrameEnd(Engine::WaitForEndOfFrame wait, std::function<void()> func) {
  co_await wait;
  if (func) func();
}
}  // namespace

void IEnumeratorManager::InitLogic() { Engine::DontDestroyOnLoad(gameObject()); }

void IEnumeratorManager::DelayCall(float time, std::function<void()> func) {
  StartCoroutine(Delayed(time, std::move(func)));
}

void IEnumeratorManager::NextFrameCall(std::function<void()> func) {
  StartCoroutine(AtFrameEnd(_awaitCurrentFrameEnd, std::move(func)));
}

Engine::Coroutine IEnumeratorManager::Start_NewCoroutine(Engine::Routine routine) {
  // Passed as a copy, because the routine is moved into the record on the next line.
  Engine::Coroutine handle = StartCoroutine(routine);
  if (handle) m_Dict[handle] = {handle, std::move(routine)};
  return handle;
}

void IEnumeratorManager::Restart_Coroutine(const Engine::Coroutine& handle) {
  auto it = m_Dict.find(handle);
  if (it == m_Dict.end()) return;
  StopCoroutine(it->second.first);
  // The same frame continues from its last wait; the new run is not recorded.
  StartCoroutine(it->second.second);
}

void IEnumeratorManager::Close_Coroutine(const Engine::Coroutine& handle) {
  if (!handle) return;
  auto it = m_Dict.find(handle);
  if (it == m_Dict.end()) return;
  StopCoroutine(it->second.first);
  // Entries leave the map only here, so a routine that has finished stays recorded until it is
  // closed.
  m_Dict.erase(it);
}

}  // namespace GameCore
