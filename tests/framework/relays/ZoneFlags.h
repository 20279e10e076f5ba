#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace RelayTests {

// What the test templates wire relays to: a flag and a journal of the calls.
class ZoneFlags : public Engine::Behaviour {
 public:
  void SetGrounded(bool grounded) {
    this->grounded = grounded;
    journal.push_back(gameObject()->name() + (grounded ? ".grounded" : ".airborne"));
  }
  void Ping() { journal.push_back(gameObject()->name() + ".ping"); }
  void Hurt(float amount) { journal.push_back(gameObject()->name() + ".hurt " + std::to_string(int(amount))); }
  void Say(std::string text) { journal.push_back(text); }
  // Runs what a test hooked here: wiring that changes or raises events from inside a call.
  void Rewire() {
    if (onRewire) onRewire();
  }

  bool grounded = false;
  static inline std::vector<std::string> journal;
  static inline std::function<void()> onRewire;
};

}  // namespace RelayTests
