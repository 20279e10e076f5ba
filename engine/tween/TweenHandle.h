#pragma once
#include <cstdint>

namespace Engine {

class Tween;

// A weak handle to a tween, safe to keep across frames: once the tween has ended
// (completed, killed, or its target destroyed) it reads as empty and every call on it
// does nothing. It also survives a runtime reset.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(const Tween& tween);  // NOLINT: made from the Tween& a factory returns

  // The tween while it runs; null once it has ended.
  Tween* get() const;
  explicit operator bool() const { return get() != nullptr; }

  bool IsActive() const { return get() != nullptr; }
  bool IsPlaying() const;
  void Kill(bool complete = false);
  void Complete();
  void Pause();
  void Play();
  void Restart();
  void Goto(float seconds, bool andPlay = false);
  // Forgets the tween (does not kill it).
  void Reset() { serial_ = 0; }

 private:
  std::uint32_t index_ = 0;
  std::uint64_t serial_ = 0;
};

}  // namespace Engine
