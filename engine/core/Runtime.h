#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Subsystem.h"

namespace Engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class Renderer;
class Scene;

// Owns every live object and runs the frame. There is one per process; tests reset it.
class Runtime {
 public:
  // Read many times a frame: one load, made on first use.
  static Runtime& Get() { return current_ ? *current_ : Create(); }
  // Destroys every object and scene, drops the subsystems and resets time: a clean slate.
  static void Reset();

  // One frame of `frameSeconds` of real time, in the engine's fixed order.
  void Tick(float frameSeconds);
  // Drops the part of a fixed step that game time has run past the last step, so the
  // steps of what starts now fall on the same frames whatever slow motion came before
  // (a replay lines up with its recording).
  void ResetFixedClock() { fixedAccumulator_ = 0; }

  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }

  // A subsystem of type T, created on first use and kept until Reset.
  // Looked up by a number each type draws once per process, not by hashing its name:
  // some are reached many times a frame.
  template <class T>
  T& GetSubsystem() {
    const size_t slot = SubsystemSlot<T>();
    if (slot < subsystemSlots_.size() && subsystemSlots_[slot]) return static_cast<T&>(*subsystemSlots_[slot]);
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    AddSubsystem(slot, std::move(owned));
    return ref;
  }
  template <class T>
  T* FindSubsystem() const {
    const size_t slot = SubsystemSlot<T>();
    return slot < subsystemSlots_.size() ? static_cast<T*>(subsystemSlots_[slot]) : nullptr;
  }

  RoutineScheduler& routines() { return routines_; }

  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // Live objects in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  size_t liveObjectCount() const;
  // A hash of every live object's name, active flag and transform; equal runs give equal hashes.
  std::uint64_t StateHash() const;

  // An exception escaped a callback: it is logged and the frame goes on. The handler,
  // when set, hears it too (the app uses this to stop on broken design data).
  void SetExceptionHandler(std::function<void(const std::exception&)> handler) { exceptionHandler_ = std::move(handler); }

  // ---- engine internals ----
  // At process end, once the runtime is gone: the next Get makes a new one.
  static void Forget() { current_ = nullptr; }
  GameObject* NewObject(std::string name, Scene* scene);
  void Attach(Component& component);
  // Brings components in line with their object's active state: Awake, OnEnable, OnDisable.
  void RefreshActivation(GameObject& object);
  void RefreshComponent(Component& component);
  // Something that decides whether a behaviour runs each frame changed (started, enabled,
  // active in the hierarchy, destroyed): it joins or leaves the per-frame lists.
  void RefreshAwake(Behaviour& behaviour);
  void QueueDestroy(Object* object, float delay);
  // Destroys now: OnDisable and OnDestroy, children included. For scene unloads.
  void DestroyImmediate(GameObject* object);
  // Builds of several objects defer Awake until the whole batch exists.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch(const std::vector<GameObject*>& roots);
  bool inBatch() const { return batchDepth_ > 0; }
  void AddInvoke(Behaviour* owner, std::string name, float delay, float repeat, std::function<void()> call);
  void CancelInvokes(const Behaviour* owner, const std::string* name);
  bool HasInvoke(const Behaviour* owner, std::string_view name) const;
  template <class F>
  void Guard(F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      Report(e);
    }
  }

 private:
  Runtime();
  static Runtime& Create();
  static size_t NewSubsystemSlot();
  template <class T>
  static size_t SubsystemSlot() {
    static const size_t slot = NewSubsystemSlot();
    return slot;
  }
  void AddSubsystem(size_t slot, std::unique_ptr<Subsystem> subsystem);
  // Runs `f` on each subsystem in order; those made meanwhile join when it ends.
  template <class F>
  void EachSubsystem(F&& f);
  void Report(const std::exception& e);
  void RunFixedSteps();
  void RunStarts();
  void RunInvokes();
  void ProcessDestroys();
  void DestroyTree(GameObject* object, std::vector<GameObject*>& doomed);
  // The end of some components' lives, shared by both ways of destroying: every
  // OnDisable, then every OnDestroy. `objects` go whole; `single` alone when set.
  void TearDown(const std::vector<GameObject*>& objects, Component* single);
  // Takes a dead component out of dispatch and ends its routines.
  void Unlist(Component& component);
  void CompactObjects();

  // Behaviours that override one callback, in execution order, then creation. Leavers
  // leave a null until the list is compacted.
  struct DispatchList {
    std::uint32_t callback;
    std::vector<Behaviour*> items;
    bool holes = false;
    // Of the items, those that take part now, in the same order: the per-frame passes
    // walk these.
    std::vector<Behaviour*> awake;
  };
  // A pass over a list in progress. It reads the list itself unless the list changes
  // under it; then it goes on over a copy of the list as it was.
  struct Pass {
    DispatchList* list;
    const std::vector<Behaviour*>* view;
    std::vector<Behaviour*> copy;
    Pass* outer;
  };
  template <class F>
  void ForEachBehaviour(DispatchList& list, F&& f);
  static bool TakesPart(const Behaviour& b);
  static std::uint8_t AwakeBit(const DispatchList& list);
  template <class F>
  void ForEachListed(DispatchList& list, F&& f);
  void Insert(DispatchList& list, Behaviour* b);
  void Compact(DispatchList& list);
  // Before a list changes shape: passes over it move to copies.
  void DetachPasses(DispatchList& list);

  struct Invocation {
    Ref<Behaviour> owner;
    std::string name;
    double due;
    float repeat;
    std::function<void()> call;
    bool cancelled = false;
  };
  struct DelayedDestroy {
    Ref<Object> object;
    double due;
  };

  std::vector<std::unique_ptr<GameObject>> objects_;
  DispatchList updates_{Callbacks::kUpdate, {}, false, {}};
  DispatchList fixedUpdates_{Callbacks::kFixedUpdate, {}, false, {}};
  DispatchList lateUpdates_{Callbacks::kLateUpdate, {}, false, {}};
  DispatchList pauses_{Callbacks::kApplicationPause, {}, false, {}};
  DispatchList quits_{Callbacks::kApplicationQuit, {}, false, {}};
  Pass* passes_ = nullptr;  // innermost first
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<Invocation> invokes_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::vector<std::unique_ptr<Subsystem>> newSubsystems_;  // made during a pass over the list
  int subsystemPasses_ = 0;
  std::vector<Subsystem*> subsystemSlots_;  // by SubsystemSlot<T>(), null where none
  RoutineScheduler routines_;
  Renderer* renderer_ = nullptr;
  std::function<void(const std::exception&)> exceptionHandler_;
  double fixedAccumulator_ = 0;
  unsigned long long nextSequence_ = 1;
  int batchDepth_ = 0;
  bool objectsDirty_ = false;
  static inline Runtime* current_ = nullptr;
};

// Runs one frame of the current runtime.
void Tick(float frameSeconds);

}  // namespace Engine
