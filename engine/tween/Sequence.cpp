/*
 * Builds a timeline of tweens and callbacks and plays it as one tween. The adding methods fill
 * entries_ and keep duration_ at the timeline's end, and Startup then sorts the entries by time.
 * On each step ApplyLoop turns the loop and eased time into a play head, and Seek moves there,
 * driving nested tweens through DriveTo and running the callbacks it passes. Moving on to a later
 * loop first plays out the pass in progress. A kill during a step shows on Root(), which is why
 * the loops test it after each call that may run user code.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace Engine {

namespace {
// NaN, infinite and negative lengths become 0, so one bad argument cannot spoil the times added up
// after it.
double SafeSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0; }
}  // namespace

// Seek stops at the first entry beyond the head, so entries_ must stay sorted once Startup has
// run; this check keeps later additions out.
bool Sequence::CanAdd() const {
  if (!killed_ && !startedUp_ && !listedRunning_) return true;
  Debug::LogError("A sequence takes new entries only in the frame it is made");
  return false;
}

bool Sequence::Adopt(Tween& tween) {
  if (!CanAdd()) return false;
  // Walking up the parents also catches longer rings: if A holds B, B cannot take A. A ring would
  // make Root() loop for ever.
  for (const Tween* t = this; t; t = t->parent_) {
    if (t == &tween) {
      Debug::LogError("A sequence cannot hold itself");
      return false;
    }
  }
  // startedUp_ is not tested, because From() sets it while the tween is being made and such a
  // tween may still join.
  if (tween.killed_ || tween.parent_ || tween.listedRunning_ || tween.startFired_) {
    // It keeps playing on its own.
    Debug::LogError("Only a tween made this frame and not in another sequence can join a sequence");
    return false;
  }
  // Must come before Place, since an endless run has an infinite span and would make duration_
  // infinite.
  if (tween.loops_ == -1) {
    Debug::LogWarning("An endless tween plays once inside a sequence");
    tween.loops_ = 1;
  }
  tween.parent_ = this;
  tween.paused_ = false;
  return true;
}

void Sequence::Place(double at, Tween& tween) {
  entries_.push_back({at, &tween, nullptr, false});
  lastAt_ = at;
  // The maximum matters for Join and Insert: a 1 s tween placed at 0.5 in a 3 s timeline ends at
  // 1.5 and leaves the length at 3.
  duration_ = static_cast<float>(std::max<double>(duration_, at + tween.SpanInSequence()));
}

Sequence& Sequence::Append(Tween& tween) {
  if (Adopt(tween)) Place(duration_, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // An interval is only extra length without an entry, and lastAt_ stays, so a following Join
  // still lines up with the last placed tween.
  if (CanAdd()) duration_ = static_cast<float>(duration_ + SafeSeconds(seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (CanAdd()) entries_.push_back({duration_, nullptr, std::move(callback), false});
  return *this;
}

Sequence& Sequence::Join(Tween& tween) {
  if (Adopt(tween)) Place(lastAt_, tween);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween& tween) {
  if (Adopt(tween)) Place(SafeSeconds(atSeconds), tween);
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (CanAdd()) {
    double at = SafeSeconds(atSeconds);
    entries_.push_back({at, nullptr, std::move(callback), false});
    // A callback beyond the end lengthens the timeline, otherwise the head would not get to it.
    duration_ = static_cast<float>(std::max<double>(duration_, at));
  }
  return *this;
}

Sequence& Sequence::Prepend(Tween& tween) {
  if (!Adopt(tween)) return *this;
  const double shift = tween.SpanInSequence();
  for (auto& e : entries_) e.at += shift;
  // Going in at the front puts it ahead of other entries at time 0, an order the stable sort
  // keeps.
  entries_.insert(entries_.begin(), {0, &tween, nullptr, false});
  duration_ = static_cast<float>(duration_ + shift);
  lastAt_ = 0;
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (!CanAdd()) return *this;
  const double shift = SafeSeconds(seconds);
  for (auto& e : entries_) e.at += shift;
  duration_ = static_cast<float>(duration_ + shift);
  lastAt_ += shift;
  return *this;
}

bool Sequence::Startup() {
  // Played in time order; entries at the same time keep the order they were added in.
  std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
  // Only the sequence starts here. Nested tweens read their start values when the head reaches
  // them, so a chained tween picks up where the one before it ended.
  return !TargetGone();
}

void Sequence::ApplyLoop(long long loop, double local, bool backwards, bool fire) {
  const double d = duration_;
  float share = d > 0 ? static_cast<float>(std::clamp(local / d, 0.0, 1.0)) : 1.0f;
  // With a linear ease, 1 s into a 4 s pass puts the head at 1, or at 3 on a backward pass.
  if (backwards) share = 1 - share;
  const double head = d * Easing::Evaluate(ease_, share);
  if (loop != pass_) {
    if (loop > pass_) {
      // Play out the rest of the pass the head was in before starting the next.
      Seek(passBackwards_ ? 0 : d, fire);
      if (Root().killed_) return;
      // A yoyo pass runs back from where the last one stopped, so its entries stay as they are;
      // other loop types start over from 0.
      if (loopType_ != LoopType::Yoyo) ResetEntries();
    }
    pass_ = loop;
    passBackwards_ = backwards;
  }
  Seek(head, fire);
}

void Sequence::Seek(double head, bool fire) {
  if (head >= head_) {
    // Callbacks passed in this step run at their own time: the tweens before them catch
    // up to it first, so that one long frame keeps the same order as many short ones.
    for (size_t k = 0; k < entries_.size() && entries_[k].at <= head; ++k) {
      // With a tween at 0, a callback at 1 and a step from 0 to 1.5, the tween is driven to 1, the
      // callback runs, and the loop below drives the tween on to 1.5.
      Entry& e = entries_[k];
      if (e.tween || e.reached) continue;
      for (size_t j = 0; j < k; ++j) {
        if (!entries_[j].tween) continue;
        entries_[j].tween->DriveTo(e.at - entries_[j].at, fire);
        if (Root().killed_) return;
      }
      // Marked before the call, so that a callback which moves the sequence forward does not run
      // itself again.
      e.reached = true;
      if (fire) Fire(e.callback);
      if (Root().killed_) return;
    }
    for (auto& e : entries_) {
      if (e.at > head) break;
      if (!e.tween) continue;
      e.tween->DriveTo(head - e.at, fire);
      if (Root().killed_) return;
    }
  } else {
    // Backwards, latest first, so that earlier entries leave their values last.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      Entry& e = *it;
      if (!e.tween) {
        // Fires again only once the head is strictly before it: a callback at 1 stays reached at
        // head 1 and fires at 0.9.
        if (!e.reached || e.at <= head) continue;
        e.reached = false;
        if (fire) Fire(e.callback);
      } else {
        // A negative time tells DriveTo that the head is before this entry, and it rewinds the
        // tween.
        e.tween->DriveTo(head - e.at, fire);
      }
      if (Root().killed_) return;
    }
  }
  head_ = head;
}

void Sequence::ResetEntries() {
  // Latest first, so that a property two entries animate ends at the earlier one's start.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->tween) it->tween->Rewind();
    it->reached = false;
  }
  head_ = 0;
}

void Sequence::Rewind() {
  ResetEntries();
  pass_ = 0;
  passBackwards_ = false;
  position_ = 0;
  complete_ = false;
}

bool Sequence::TargetGone() const {
  if (Tween::TargetGone()) return true;
  // The call is virtual, so a lost target deep inside nested sequences ends the outermost one as
  // well.
  return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.tween && e.tween->TargetGone(); });
}

bool Sequence::Targets(const Object* object) const {
  if (Tween::Targets(object)) return true;
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.tween && e.tween->Targets(object); });
}

void Sequence::Clear() {
  Tween::Clear();
  // Has to follow Tween::Clear, which sets the plain tween's default of OutQuad.
  ease_ = Ease::Linear;
  entries_.clear();
  lastAt_ = 0;
  head_ = 0;
  pass_ = 0;
  passBackwards_ = false;
}

}  // namespace Engine
