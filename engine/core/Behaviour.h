#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Engine {

class Collider2D;
struct Collision2D;

// A component with per-frame callbacks, routines and named delayed calls.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const final;

  // Runs the routine's first step now; later steps resume as it awaits.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& handle);
  void StopAllCoroutines();

  // Delayed calls on game time, named so that they can be cancelled.
  void Invoke(std::string name, float delaySeconds, std::function<void()> call);
  void InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds, std::function<void()> call);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;

  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionStay2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}
  virtual void OnTriggerEnter2D(Collider2D& other) {}
  virtual void OnTriggerStay2D(Collider2D& other) {}
  virtual void OnTriggerExit2D(Collider2D& other) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

  void Describe(Fields& fields) override;

  bool started() const { return started_; }

 private:
  friend class Runtime;
  friend class GameObject;
  bool enabled_ = true;
  bool started_ = false;
  bool startQueued_ = false;
  // The per-frame lists it is on right now (Callbacks::kUpdate... bits): those of its
  // callbacks while it is started, enabled and active, so the passes skip the others
  // without looking at them.
  std::uint8_t awakeIn_ = 0;
  int dispatchOrder_ = 0;  // ExecutionOrder() when it joined
};

inline bool Behaviour::isActiveAndEnabled() const { return enabled_ && Component::isActiveAndEnabled(); }

}  // namespace Engine
