#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace Engine {

// What a routine can wait for.
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
// g++ 12 destroys a temporary in a co_await operand twice when it has a real
// destructor. A lambda that captures by value something like a shared_ptr must be
// named first: `WaitUntil done{[op] { return op->isDone(); }}; co_await done;`.
// Captureless lambdas and captures of plain pointers are safe inline.
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitWhile {
  std::function<bool()> predicate;
};

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, Until, EndOfFrame, FixedUpdate, Child };

class Routine;

// The coroutine frame of a routine; destroyed with the last Routine that names it.
class RoutineFrame {
 public:
  explicit RoutineFrame(std::coroutine_handle<> handle) : handle_(handle) {}
  ~RoutineFrame() {
    if (handle_) handle_.destroy();
  }
  RoutineFrame(const RoutineFrame&) = delete;
  RoutineFrame& operator=(const RoutineFrame&) = delete;

  bool done() const { return !handle_ || handle_.done(); }
  void resume() { handle_.resume(); }

  // The wait the routine asked for at its last suspension.
  WaitKind wait = WaitKind::None;
  float seconds = 0;
  std::function<bool()> until;
  std::shared_ptr<RoutineFrame> child;
  std::exception_ptr error;
  bool scheduled = false;  // a run is resuming this frame; a frame never runs twice at once

 private:
  std::coroutine_handle<> handle_;
};

// A function returning Routine is a coroutine that can co_await the waits above or
// another Routine (which then runs to its end first).
class Routine {
 public:
  struct promise_type {
    promise_type() {}  // user-declared: g++ 12 needs it for coroutine promises
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { frame->error = std::current_exception(); }

    struct Suspend {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Suspend await_transform(NextFrame) { return Set(WaitKind::NextFrame); }
    Suspend await_transform(WaitForEndOfFrame) { return Set(WaitKind::EndOfFrame); }
    Suspend await_transform(WaitForFixedUpdate) { return Set(WaitKind::FixedUpdate); }
    Suspend await_transform(WaitForSeconds w) {
      frame->seconds = w.seconds;
      return Set(WaitKind::Seconds);
    }
    Suspend await_transform(WaitForSecondsRealtime w) {
      frame->seconds = w.seconds;
      return Set(WaitKind::SecondsRealtime);
    }
    Suspend await_transform(WaitUntil w) {
      frame->until = std::move(w.predicate);
      return Set(WaitKind::Until);
    }
    Suspend await_transform(WaitWhile w) {
      frame->until = [p = std::move(w.predicate)] { return !p(); };
      return Set(WaitKind::Until);
    }
    Suspend await_transform(Routine child);

    RoutineFrame* frame = nullptr;

   private:
    Suspend Set(WaitKind kind) {
      frame->wait = kind;
      return {};
    }
  };

  Routine() = default;
  bool valid() const { return frame_ != nullptr; }
  bool done() const { return !frame_ || frame_->done(); }
  const std::shared_ptr<RoutineFrame>& frame() const { return frame_; }

 private:
  explicit Routine(std::shared_ptr<RoutineFrame> frame) : frame_(std::move(frame)) {}
  std::shared_ptr<RoutineFrame> frame_;
};

inline Routine Routine::promise_type::get_return_object() {
  auto handle = std::coroutine_handle<promise_type>::from_promise(*this);
  auto shared = std::make_shared<RoutineFrame>(handle);
  frame = shared.get();
  return Routine(std::move(shared));
}

inline Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine child) {
  frame->child = child.frame_;
  return Set(WaitKind::Child);
}

// The handle of one run of a routine, as StartCoroutine returns it.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::uint64_t id) : id_(id) {}
  std::uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const Coroutine&) const = default;

 private:
  std::uint64_t id_ = 0;
};

}  // namespace Engine

template <>
struct std::hash<Engine::Coroutine> {
  size_t operator()(const Engine::Coroutine& c) const noexcept { return std::hash<std::uint64_t>()(c.id()); }
};
