/*
 * Passes a behaviour's switches, routines and delayed calls on to the single Runtime, with the
 * behaviour itself as owner, so stopping or cancelling reaches its own work only. The object keeps
 * just a few flags.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Engine {

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The new flag is already stored here, so code that asks isActiveAndEnabled() during these calls
  // gets the new answer.
  Transform::TreeChanged(transform());
  Runtime& runtime = Runtime::Get();
  if (started_) runtime.RefreshAwake(*this);
  runtime.RefreshComponent(*this);
}


Coroutine Behaviour::StartCoroutine(Routine routine) {
  // On an inactive object the routine is dropped before its first step, and the caller gets a
  // default handle.
  if (!gameObject()->activeInHierarchy() || !gameObject()->IsLive()) return {};
  return Runtime::Get().routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& handle) {
  if (handle) Runtime::Get().routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() { Runtime::Get().routines().StopAll(this); }

void Behaviour::Invoke(std::string name, float delaySeconds, std::function<void()> call) {
  Runtime::Get().AddInvoke(this, std::move(name), delaySeconds, 0, std::move(call));
}

void Behaviour::InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds, std::function<void()> call) {
  // Invoke passes 0 as the interval of a one-shot call, so a zero or negative interval is raised
  // to 0.0001 seconds to stay a repeating one.
  Runtime::Get().AddInvoke(this, std::move(name), delaySeconds, repeatSeconds > 0 ? repeatSeconds : 0.0001f,
                           std::move(call));
}

void Behaviour::CancelInvoke() { Runtime::Get().CancelInvokes(this, nullptr); }

void Behaviour::CancelInvoke(std::string_view name) {
  std::string n(name);
  Runtime::Get().CancelInvokes(this, &n);
}

bool Behaviour::IsInvoking(std::string_view name) const { return Runtime::Get().HasInvoke(this, name); }

void Behaviour::Describe(Fields& fields) {}

}  // namespace Engine
