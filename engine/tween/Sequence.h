#pragma once
#include <functional>
#include <vector>

#include "engine/tween/Tween.h"

namespace Engine {

// A timeline of tweens and callbacks played as one tween. The tweens put into it are
// driven by it alone: they take its time, its loops and its pause, and controlling them
// on their own does nothing. A tween can join a sequence only in the frame it was made,
// and a sequence takes new entries only until its first update.
//
// Sequences play linearly unless given an ease; the ease then bends the whole timeline.
// Incremental loops play like Restart. If a tween in it loses its target, the whole
// sequence ends silently.
class Sequence : public Tween {
 public:
  // At the end of everything so far.
  Sequence& Append(Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  // Starts together with the entry added last.
  Sequence& Join(Tween& tween);
  Sequence& Insert(float atSeconds, Tween& tween);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
  // At the very start; everything else moves later by its length.
  Sequence& Prepend(Tween& tween);
  Sequence& PrependInterval(float seconds);

  // The Tween setters, returning the sequence so that chains go on.
  Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
  Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
  Sequence& SetUpdate(bool unscaledTime) { Tween::SetUpdate(unscaledTime); return *this; }
  Sequence& SetTarget(Object* target) { Tween::SetTarget(target); return *this; }
  Sequence& OnStart(std::function<void()> callback) { Tween::OnStart(std::move(callback)); return *this; }
  Sequence& OnUpdate(std::function<void()> callback) { Tween::OnUpdate(std::move(callback)); return *this; }
  Sequence& OnComplete(std::function<void()> callback) { Tween::OnComplete(std::move(callback)); return *this; }
  Sequence& OnKill(std::function<void()> callback) { Tween::OnKill(std::move(callback)); return *this; }

 protected:
  friend class TweenManager;
  Sequence() { ease_ = Ease::Linear; }

  bool Startup() override;
  void ApplyLoop(long long loop, double local, bool backwards, bool fire) override;
  void Rewind() override;
  bool TargetGone() const override;
  bool Targets(const Object* object) const override;
  void Clear() override;

 private:
  struct Entry {
    double at = 0;
    Tween* tween = nullptr;  // null for a callback
    std::function<void()> callback;
    bool reached = false;  // the play head is past it in this pass
  };

  bool CanAdd() const;
  bool Adopt(Tween& tween);
  void Place(double at, Tween& tween);
  // Every entry back to its start, without callbacks.
  void ResetEntries();
  // Moves the play head to `head` seconds of the timeline, driving what it passes.
  void Seek(double head, bool fire);

  std::vector<Entry> entries_;
  double lastAt_ = 0;  // where the entry added last starts, for Join
  double head_ = 0;
  long long pass_ = 0;
  bool passBackwards_ = false;
};

}  // namespace Engine
