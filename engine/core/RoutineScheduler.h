#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {

class Behaviour;

// Resumes routines at the points of the frame their waits name.
class RoutineScheduler {
 public:
  enum class Phase { FixedStep, Frame, EndOfFrame };

  Coroutine Start(Behaviour* owner, Routine routine);
  void Stop(const Coroutine& handle);
  void StopAll(const Behaviour* owner);
  void Resume(Phase phase);
  void Clear();
  bool IsRunning(const Coroutine& handle) const;
  size_t count() const;

 private:
  struct Run {
    std::uint64_t id;
    std::shared_ptr<RoutineFrame> frame;
    Ref<Behaviour> owner;
    int suspendedFrame = 0;
    unsigned long long suspendedFixedStep = 0;
    double resumeAt = 0;
    bool stopped = false;
  };

  Coroutine StartFrame(Behaviour* owner, const std::shared_ptr<RoutineFrame>& frame);
  // Runs one step; false once the run has ended.
  bool Step(Run& run);
  void Record(Run& run);
  bool Ready(const Run& run, Phase phase) const;
  void Compact();

  std::vector<std::unique_ptr<Run>> runs_;
  std::uint64_t nextId_ = 1;
  int depth_ = 0;  // nesting of Resume/Start, so compaction waits for the outermost
};

}  // namespace Engine
