#pragma once
#include "engine/core/Behaviour.h"
#include "framework/SceneEvent.h"

namespace GameCode {

// Turns the begin and end events of a collider's contacts into "touching something"
// and "touching nothing". Each other collider begins and ends once, but a wheel may touch
// several at a time (two ground pieces at a seam, the ground and a ramp), and leaving one
// of them must not lift it off the others. The car template wires its wheel and zone
// relays through one of these to the attitude flags.
class ContactCounter : public Engine::Behaviour {
 public:
  // Called by the begin relay.
  void Enter();
  // Called by the end relay.
  void Exit();
  int count() const { return _count; }

  void Describe(Engine::Fields& fields) override;

 private:
  GameCore::SceneEvent _onFirstEnter;  // nothing was touching, now something is
  GameCore::SceneEvent _onLastExit;    // the last touch ended
  int _count = 0;
};

}  // namespace GameCode
