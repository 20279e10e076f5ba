#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"

namespace Engine {

class Object;
class Sequence;
class Tween;

// Owns every tween and advances them once a frame after LateUpdate, each by scaled or
// real frame time. Tween objects are pooled: a steady stream of tweens allocates nothing
// once the pool has grown.
//
// Tweens made during the tween update (in a callback) join from the next frame; tweens
// are never removed while the list is walked, so killing any tween from any callback is
// safe. Reach it with Runtime::Get().GetSubsystem<TweenManager>(), or use Tweens.
class TweenManager : public Subsystem {
 public:
  TweenManager();
  ~TweenManager() override;

  // Before other subsystems' LateFrame, so that layout and drawing see this frame's values.
  int Order() const override { return -100; }
  void LateFrame() override;

  // A blank tween or sequence that plays from the next tween update.
  Tween& NewTween();
  Sequence& NewSequence();

  // Every tween of `target`, and every sequence with a tween of it, ends; with
  // `complete` each first jumps to its end and calls OnComplete. Returns how many.
  int Kill(const Object* target, bool complete = false);
  int KillAll(bool complete = false);
  // A live tween (playing or paused) of `target`, alone or in a sequence.
  bool IsTweening(const Object* target) const;
  // Live top-level tweens and sequences that are not paused.
  int TotalPlaying() const;

  // The tween behind a handle, or null once it has ended.
  Tween* Resolve(std::uint32_t index, std::uint64_t serial) const;
  // For shakes: a new seed each call, the same series in every run.
  std::uint64_t NextSeed();

 private:
  template <class T>
  T& Take(std::vector<std::uint32_t>& freeList);
  void Recycle(Tween* tween);
  void AdmitNewTweens();

  std::vector<std::unique_ptr<Tween>> slots_;  // every tween ever made, by index
  std::vector<std::uint32_t> freeTweens_;
  std::vector<std::uint32_t> freeSequences_;
  std::vector<Tween*> running_;   // top-level tweens, in creation order
  std::vector<Tween*> incoming_;  // made since the last update
  std::vector<Tween*> doomed_;
  std::uint64_t seedCounter_ = 0;
  // Handles carry a serial that no other tween in this process ever gets.
  static inline std::uint64_t nextSerial_ = 1;
};

}  // namespace Engine
