/*
 * Runs an action after a wait, with a coroutine on a scene object that is found by name or created
 * on first use.
 */
#include "monetization/DelayProcessor.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "monetization/CommonTools.h"

namespace GameCode {

REGISTER_COMPONENT(DelayProcessor, "GameCode.DelayProcessor");

namespace {
// Both parameters are taken by value, so the coroutine owns them across the wait.
Engine::Routine WaitThenCall(float time, std::function<void()> action) {
  co_await Engine::WaitForSeconds{time};
  if (action) action();
}
}  // namespace

void DelayProcessor::DelayProcess(float time, std::function<void()> action) {
  Engine::GameObject* host = CommonTools::FindSceneRoot(kObjectName);
  if (!host) host = Engine::GameObject::Create(kObjectName);
  DelayProcessor* processor = host->GetComponent<DelayProcessor>();
  // An object of that name may exist without the component.
  if (!processor) processor = host->AddComponent<DelayProcessor>();
  processor->DelayProcessFunc(time, std::move(action));
}

void DelayProcessor::DelayProcessFunc(float time, std::function<void()> action) {
  StartCoroutine(WaitThenCall(time, std::move(action)));
}

}  // namespace GameCode
