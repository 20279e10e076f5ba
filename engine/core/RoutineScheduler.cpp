/*
 * Drives coroutine routines for their owners. Starting one runs it at once to its first wait; Step
 * then records when it suspended, and each Resume call steps the runs whose wait Ready finds
 * fulfilled. Runs that end or are stopped are only marked, and Compact removes them once no Start
 * or Resume is on the stack.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

Coroutine RoutineScheduler::Start(Behaviour* owner, Routine routine) { return StartFrame(owner, routine.frame()); }

Coroutine RoutineScheduler::StartFrame(Behaviour* owner, const std::shared_ptr<RoutineFrame>& frame) {
  // The empty handle has id 0, which no run uses since ids begin at 1.
  if (!frame || frame->done()) return {};
  if (frame->scheduled) {
    Debug::LogError("A routine cannot run twice at the same time");
    return {};
  }
  auto run = std::make_unique<Run>();
  run->id = nextId_++;
  run->frame = frame;
  run->owner = owner;
  run->frame->scheduled = true;
  // Stepping may start other runs and grow the vector; each Run has its own allocation, so this
  // pointer stays good.
  Run* raw = run.get();
  runs_.push_back(std::move(run));
  ++depth_;
  Step(*raw);
  --depth_;
  return Coroutine(raw->id);
}

bool RoutineScheduler::Step(Run& run) {
  RoutineFrame& frame = *run.frame;
  // Cleared before resuming, so an old wait cannot be taken for a new one and a finished child is
  // released.
  frame.wait = WaitKind::None;
  frame.child.reset();
  frame.resume();
  // Tested before done(), because a routine that threw is also done and its error would go
  // unreported.
  if (frame.error) {
    auto error = frame.error;
    frame.error = nullptr;
    // Reported like a failing callback, so the app's handler hears a broken start-up.
    try {
      Runtime::Get().Guard([&] { std::rethrow_exception(error); });
    } catch (...) {
      Debug::LogError("A routine threw a non-standard exception");
    }
    run.stopped = true;
    frame.scheduled = false;
    return false;
  }
  if (frame.done()) {
    run.stopped = true;
    frame.scheduled = false;
    return false;
  }
  Record(run);
  // A child already running elsewhere is not started again; the parent just waits for it.
  if (frame.wait == WaitKind::Child && frame.child && !frame.child->done() && !frame.child->scheduled) {
    // The awaited routine starts at once under the same owner.
    StartFrame(run.owner.get(), frame.child);
  }
  return true;
}

void RoutineScheduler::Record(Run& run) {
  run.suspendedFrame = Time::frameCount();
  run.suspendedFixedStep = Time::fixedStepCount();
  const RoutineFrame& frame = *run.frame;
  // At time 10 a wait of 0.5 gives 10.5 on the scaled clock, which stands still while the time
  // scale is zero; the realtime wait uses the unscaled clock.
  if (frame.wait == WaitKind::Seconds) run.resumeAt = Time::timeAsDouble() + frame.seconds;
  if (frame.wait == WaitKind::SecondsRealtime) run.resumeAt = Time::unscaledTimeAsDouble() + frame.seconds;
}

bool RoutineScheduler::Ready(const Run& run, Phase phase) const {
  const RoutineFrame& frame = *run.frame;
  switch (frame.wait) {
    case WaitKind::FixedUpdate:
      // A wait begun during step 7 is first fulfilled in step 8, even though this phase still
      // follows within step 7.
      return phase == Phase::FixedStep && Time::fixedStepCount() > run.suspendedFixedStep;
    case WaitKind::EndOfFrame:
      return phase == Phase::EndOfFrame;
    default:
      break;
  }
  // Every other wait is checked once a frame and never in the frame it began.
  if (phase != Phase::Frame || Time::frameCount() <= run.suspendedFrame) return false;
  switch (frame.wait) {
    case WaitKind::NextFrame:
    case WaitKind::None:
      return true;
    case WaitKind::Seconds:
      return Time::timeAsDouble() >= run.resumeAt;
    case WaitKind::SecondsRealtime:
      return Time::unscaledTimeAsDouble() >= run.resumeAt;
    case WaitKind::Until:
      return !frame.until || frame.until();
    case WaitKind::Child:
      // A child that threw also counts as done, so its parent goes on.
      return !frame.child || frame.child->done();
    default:
      return false;
  }
}

void RoutineScheduler::Resume(Phase phase) {
  ++depth_;
  // Index loop: runs started meanwhile are appended and wait for their own time.
  for (size_t i = 0; i < runs_.size(); ++i) {
    Run& run = *runs_[i];
    if (run.stopped) continue;
    Behaviour* owner = run.owner.get();
    if (!owner) {
      // The owner is gone, so the routine ends without being resumed.
      run.stopped = true;
      run.frame->scheduled = false;
      continue;
    }
    if (!Ready(run, phase)) continue;
    Step(*runs_[i]);
  }
  // Lowered first, or Compact would see a pass still in progress and do nothing.
  --depth_;
  Compact();
}

// Stops this run only: a child it awaits has a run of its own and goes on.
void RoutineScheduler::Stop(const Coroutine& handle) {
  for (auto& run : runs_)
    if (run->id == handle.id() && !run->stopped) {
      run->stopped = true;
      run->frame->scheduled = false;
    }
  Compact();
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  for (auto& run : runs_)
    if (!run->stopped && run->owner.get() == owner) {
      run->stopped = true;
      run->frame->scheduled = false;
    }
  Compact();
}

bool RoutineScheduler::IsRunning(const Coroutine& handle) const {
  return std::any_of(runs_.begin(), runs_.end(),
                     [&](const auto& run) { return run->id == handle.id() && !run->stopped; });
}

size_t RoutineScheduler::count() const {
  return static_cast<size_t>(std::count_if(runs_.begin(), runs_.end(), [](const auto& r) { return !r->stopped; }));
}

void RoutineScheduler::Clear() {
  // A Routine held elsewhere can keep a frame alive after its run; with the flag left set it could
  // never be started again.
  for (auto& run : runs_) run->frame->scheduled = false;
  runs_.clear();
}

void RoutineScheduler::Compact() {
  // Erasing a run may destroy its coroutine frame, which must not happen while that coroutine is
  // still executing.
  if (depth_ > 0) return;
  std::erase_if(runs_, [](const auto& run) { return run->stopped; });
}

}  // namespace Engine
