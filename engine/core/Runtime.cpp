#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Engine {

namespace {
// Clears the quick pointer when the process ends, so a late caller makes a new one
// rather than reading a dead one.
struct Owner {
  std::unique_ptr<Runtime> runtime;
  ~Owner();
};

std::unique_ptr<Runtime>& Instance() {
  static Owner owner;
  return owner.runtime;
}

}  // namespace

Owner::~Owner() {
  runtime.reset();
  Runtime::Forget();
}

Runtime::Runtime() = default;

Runtime& Runtime::Create() {
  auto& instance = Instance();
  if (!instance) instance.reset(new Runtime());
  current_ = instance.get();
  return *instance;
}

size_t Runtime::NewSubsystemSlot() {
  static size_t next = 0;
  return next++;
}

void Runtime::Reset() {
  auto& instance = Instance();
  if (instance) {
    Runtime& rt = *instance;
    // Destroy roots last-first so that OnDestroy handlers see a consistent world.
    std::vector<GameObject*> roots;
    for (auto& o : rt.objects_)
      if (!o->destroyQueued_ && !o->transform()->parent()) roots.push_back(o.get());
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) rt.DestroyImmediate(*it);
    rt.CompactObjects();
    rt.routines_.Clear();
    rt.invokes_.clear();
    rt.subsystems_.clear();
    rt.newSubsystems_.clear();
    rt.subsystemSlots_.clear();
  }
  // The new one is current before the old one goes, as its destructors may ask.
  auto* fresh = new Runtime();
  current_ = fresh;
  instance.reset(fresh);
  SceneManager::Reset();
  Resources::UnloadAll();
  Time::Reset();
  Input::Reset();
}

void Tick(float frameSeconds) { Runtime::Get().Tick(frameSeconds); }

void Runtime::AddSubsystem(size_t slot, std::unique_ptr<Subsystem> subsystem) {
  if (slot >= subsystemSlots_.size()) subsystemSlots_.resize(slot + 1, nullptr);
  subsystemSlots_[slot] = subsystem.get();
  // One made on first use inside a pass over the list (a tween started by a tap) waits
  // until the pass ends: growing the list under the pass would pull it from under its feet.
  if (subsystemPasses_ > 0) {
    newSubsystems_.push_back(std::move(subsystem));
    return;
  }
  subsystems_.push_back(std::move(subsystem));
  std::stable_sort(subsystems_.begin(), subsystems_.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

template <class F>
void Runtime::EachSubsystem(F&& f) {
  ++subsystemPasses_;
  for (auto& s : subsystems_) Guard([&] { f(*s); });
  if (--subsystemPasses_ > 0 || newSubsystems_.empty()) return;
  std::vector<std::unique_ptr<Subsystem>> joining = std::move(newSubsystems_);
  newSubsystems_.clear();
  for (auto& s : joining) subsystems_.push_back(std::move(s));
  std::stable_sort(subsystems_.begin(), subsystems_.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

void Runtime::Report(const std::exception& e) {
  Debug::LogException(e);
  if (exceptionHandler_) exceptionHandler_(e);
}

template <class F>
void Runtime::ForEachListed(DispatchList& list, F&& f) {
  // Behaviours added by a callback join from the next pass: the pass goes on over the
  // list as it was when it began (a copy, made only if the list changes meanwhile).
  Pass pass{&list, &list.items, {}, passes_};
  passes_ = &pass;
  struct Leave {
    Runtime& rt;
    Pass& pass;
    ~Leave() { rt.passes_ = pass.outer; }
  } leave{*this, pass};
  for (size_t i = 0; i < pass.view->size(); ++i) {
    Behaviour* b = (*pass.view)[i];
    if (b) f(*b);
  }
}

bool Runtime::TakesPart(const Behaviour& b) {
  return b.IsAlive() && b.started_ && !b.destroyQueued_ && b.enabled_ && b.gameObject_->activeInHierarchy();
}

std::uint8_t Runtime::AwakeBit(const DispatchList& list) {
  return static_cast<std::uint8_t>(list.callback == Callbacks::kUpdate ? 1 : list.callback == Callbacks::kFixedUpdate ? 2 : 4);
}

namespace {
// Execution order, then creation: the order of every dispatch list.
bool RunsBefore(int aOrder, unsigned long long aSeq, int bOrder, unsigned long long bSeq) {
  return aOrder != bOrder ? aOrder < bOrder : aSeq < bSeq;
}
}  // namespace

template <class F>
void Runtime::ForEachBehaviour(DispatchList& list, F&& f) {
  // The awake list changes under the pass as callbacks enable, disable, show and hide
  // others; the pass goes by place in the order instead of by index: each behaviour after
  // the last one visited that takes part when the pass gets to it runs, as when the whole
  // list is walked and each is checked on the way.
  std::vector<Behaviour*>& awake = list.awake;
  size_t i = 0;
  while (i < awake.size()) {
    Behaviour* b = awake[i];
    const int order = b->dispatchOrder_;
    const auto seq = b->sequence_;
    // isActiveAndEnabled() spelt out: no other class can override it.
    if (TakesPart(*b)) Guard([&] { f(*b); });
    if (i < awake.size() && awake[i] == b) {
      ++i;
      continue;
    }
    i = static_cast<size_t>(std::upper_bound(awake.begin(), awake.end(), b,
                                             [&](const Behaviour*, const Behaviour* other) {
                                               return RunsBefore(order, seq, other->dispatchOrder_,
                                                                 other->sequence_);
                                             }) -
                            awake.begin());
  }
}

void Runtime::RefreshAwake(Behaviour& b) {
  const bool wanted = TakesPart(b);
  for (DispatchList* list : {&updates_, &fixedUpdates_, &lateUpdates_}) {
    if (!(b.callbacks_ & list->callback)) continue;
    const std::uint8_t bit = AwakeBit(*list);
    const bool in = (b.awakeIn_ & bit) != 0;
    if (wanted == in) continue;
    auto& awake = list->awake;
    const int order = b.dispatchOrder_;
    const auto seq = b.sequence_;
    auto pos = std::lower_bound(awake.begin(), awake.end(), &b, [&](const Behaviour* other, const Behaviour*) {
      return RunsBefore(other->dispatchOrder_, other->sequence_, order, seq);
    });
    if (wanted) {
      awake.insert(pos, &b);
      b.awakeIn_ |= bit;
    } else {
      if (pos != awake.end() && *pos == &b) awake.erase(pos);
      b.awakeIn_ &= static_cast<std::uint8_t>(~bit);
    }
  }
}

void Runtime::DetachPasses(DispatchList& list) {
  for (Pass* p = passes_; p; p = p->outer)
    if (p->list == &list && p->view == &list.items) {
      p->copy = list.items;
      p->view = &p->copy;
    }
}

void Runtime::Compact(DispatchList& list) {
  if (!list.holes) return;
  DetachPasses(list);
  std::erase(list.items, static_cast<Behaviour*>(nullptr));
  list.holes = false;
}

void Runtime::Insert(DispatchList& list, Behaviour* b) {
  // Leavers first: a binary search over a list with holes in it can land anywhere.
  Compact(list);
  DetachPasses(list);
  const int order = b->dispatchOrder_;
  const auto seq = b->sequence_;
  auto pos = std::upper_bound(list.items.begin(), list.items.end(), b, [&](const Behaviour*, const Behaviour* other) {
    return RunsBefore(order, seq, other->dispatchOrder_, other->sequence_);
  });
  list.items.insert(pos, b);
}

void Runtime::Tick(float frameSeconds) {
  // 1. input
  Input::BeginFrame();

  // 2. time
  ++Time::frameCount_;
  float unscaled = std::clamp(frameSeconds, 0.0f, Time::kMaximumDeltaTime);
  Time::unscaledDeltaTime_ = unscaled;
  Time::deltaTime_ = unscaled * Time::timeScale_;
  Time::unscaledTime_ += unscaled;
  Time::time_ += Time::deltaTime_;
  EachSubsystem([](Subsystem& s) { s.FrameStart(); });

  // 3. fixed steps
  RunFixedSteps();

  // 4. Start, then Update
  RunStarts();
  ForEachBehaviour(updates_, [](Behaviour& b) { b.Update(); });

  // 5. routines and delayed calls
  routines_.Resume(RoutineScheduler::Phase::Frame);
  RunInvokes();

  // 6. LateUpdate, tweens
  ForEachBehaviour(lateUpdates_, [](Behaviour& b) { b.LateUpdate(); });
  EachSubsystem([](Subsystem& s) { s.LateFrame(); });

  // 7. render, end of frame
  if (renderer_)
    EachSubsystem([this](Subsystem& s) { s.Render(*renderer_); });
  routines_.Resume(RoutineScheduler::Phase::EndOfFrame);

  // 8. destruction, scene operations
  ProcessDestroys();
  SceneManager::AdvanceOperations();
  ProcessDestroys();
}

void Runtime::RunFixedSteps() {
  const double step = Time::fixedDeltaTime_;
  fixedAccumulator_ += Time::deltaTime_;
  int steps = static_cast<int>(std::floor(fixedAccumulator_ / step + 1e-9));
  if (steps > Time::kMaximumFixedSteps) {
    // Slow down rather than spiral: the backlog beyond the cap is dropped.
    fixedAccumulator_ -= std::floor(fixedAccumulator_ / step + 1e-9) * step;
    steps = Time::kMaximumFixedSteps;
  } else {
    fixedAccumulator_ -= steps * step;
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  for (int i = 0; i < steps; ++i) {
    Time::inFixedStep_ = true;
    Time::fixedTime_ += step;
    ++Time::fixedStepCount_;
    ForEachBehaviour(fixedUpdates_, [](Behaviour& b) { b.FixedUpdate(); });
    EachSubsystem([step](Subsystem& s) { s.FixedStep(static_cast<float>(step)); });
    routines_.Resume(RoutineScheduler::Phase::FixedStep);
    Time::inFixedStep_ = false;
  }
  Time::alpha_ = static_cast<float>(fixedAccumulator_ / step);
}

void Runtime::RunStarts() {
  std::vector<Ref<Behaviour>> queue;
  queue.swap(startQueue_);
  for (auto& ref : queue) {
    Behaviour* b = ref.get();
    if (!b) continue;
    b->startQueued_ = false;
    if (b->started_ || b->destroyQueued_) continue;
    if (!b->isActiveAndEnabled()) continue;  // queued again when it is next enabled
    b->started_ = true;
    RefreshAwake(*b);
    Guard([&] { b->Start(); });
  }
}

void Runtime::RunInvokes() {
  const double now = Time::timeAsDouble();
  for (size_t i = 0; i < invokes_.size(); ++i) {
    Invocation& inv = invokes_[i];
    if (inv.cancelled) continue;
    Behaviour* owner = inv.owner.get();
    if (!owner) {
      inv.cancelled = true;
      continue;
    }
    if (now < inv.due || !owner->gameObject()->activeInHierarchy()) continue;
    auto call = inv.call;  // the call may add invocations and move the vector
    if (invokes_[i].repeat > 0) {
      invokes_[i].due += invokes_[i].repeat;
    } else {
      invokes_[i].cancelled = true;
    }
    Guard([&] { call(); });
  }
  std::erase_if(invokes_, [](const Invocation& inv) { return inv.cancelled; });
}

void Runtime::AddInvoke(Behaviour* owner, std::string name, float delay, float repeat, std::function<void()> call) {
  invokes_.push_back({owner, std::move(name), Time::timeAsDouble() + delay, repeat, std::move(call)});
}

void Runtime::CancelInvokes(const Behaviour* owner, const std::string* name) {
  for (auto& inv : invokes_)
    if (inv.owner.get() == owner && (!name || inv.name == *name)) inv.cancelled = true;
}

bool Runtime::HasInvoke(const Behaviour* owner, std::string_view name) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invocation& inv) {
    return !inv.cancelled && inv.owner.get() == owner && inv.name == name;
  });
}

GameObject* Runtime::NewObject(std::string name, Scene* scene) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  go->scene_ = scene ? scene : SceneManager::SceneForNewObjects();
  objects_.push_back(std::move(owned));
  go->AddComponent<Transform>();
  return go;
}

void Runtime::Attach(Component& component) {
  component.sequence_ = nextSequence_++;
  if (component.callbacks_ & Callbacks::kUnknown)
    component.callbacks_ = dynamic_cast<Behaviour*>(&component) ? std::uint32_t{Callbacks::kAllBehaviour} : 0u;
  if (component.callbacks_ & Callbacks::kBehaviour) {
    auto* b = static_cast<Behaviour*>(&component);
    b->dispatchOrder_ = b->ExecutionOrder();
    for (DispatchList* list : {&updates_, &fixedUpdates_, &lateUpdates_, &pauses_, &quits_})
      if (component.callbacks_ & list->callback) Insert(*list, b);
  }
  if (!inBatch()) RefreshComponent(component);
}

void Runtime::EndBatch(const std::vector<GameObject*>& roots) {
  if (--batchDepth_ > 0) return;
  for (GameObject* root : roots) RefreshActivation(*root);
}

void Runtime::RefreshActivation(GameObject& object) {
  if (object.destroyQueued_ && !object.IsAlive()) return;
  // Index loops: Awake may add components or children.
  for (size_t i = 0; i < object.components_.size(); ++i) RefreshComponent(*object.components_[i]);
  Transform* t = object.transform();
  for (int i = 0; t && i < t->childCount(); ++i) RefreshActivation(*t->GetChild(i)->gameObject());
}

void Runtime::RefreshComponent(Component& c) {
  if (!c.IsAlive() || inBatch()) return;
  GameObject& go = *c.gameObject_;
  auto* behaviour = (c.callbacks_ & Callbacks::kBehaviour) ? static_cast<Behaviour*>(&c) : nullptr;
  if (!go.IsLive() || !go.activeInHierarchy()) {
    if (c.enabledCalled_) {
      c.enabledCalled_ = false;
      Guard([&] { c.OnDisable(); });
    }
    // Routines end with their object's activity, as players of the old engine expect.
    if (behaviour && go.IsLive()) routines_.StopAll(behaviour);
    return;
  }
  if (!c.awoken_) {
    c.awoken_ = true;
    Guard([&] { c.Awake(); });
    if (!c.IsAlive()) return;
  }
  bool wanted = c.isActiveAndEnabled() && !c.destroyQueued_;
  if (wanted && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    Guard([&] { c.OnEnable(); });
    if (behaviour && !behaviour->started_ && !behaviour->startQueued_) {
      behaviour->startQueued_ = true;
      startQueue_.push_back(behaviour);
    }
  } else if (!wanted && c.enabledCalled_) {
    c.enabledCalled_ = false;
    Guard([&] { c.OnDisable(); });
  }
}

void Runtime::QueueDestroy(Object* object, float delay) {
  if (!object || !object->IsAlive()) return;
  if (delay > 0) {
    delayedDestroys_.push_back({object, Time::timeAsDouble() + delay});
    return;
  }
  destroyQueue_.push_back(object);
}

void Runtime::ProcessDestroys() {
  const double now = Time::timeAsDouble();
  for (auto& d : delayedDestroys_)
    if (d.object && now >= d.due) {
      destroyQueue_.push_back(d.object);
      d.object = nullptr;
    }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });

  // OnDestroy may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(destroyQueue_);
    for (auto& ref : batch) {
      Object* obj = ref.get();
      if (!obj) continue;
      if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyImmediate(go);
      } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
          Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject");
          continue;
        }
        GameObject* owner = c->gameObject_;
        TearDown({}, c);
        Unlist(*c);
        auto& list = owner->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
        owner->InvalidateLookups();
      }
    }
  }
  CompactObjects();
}

void Runtime::DestroyTree(GameObject* object, std::vector<GameObject*>& doomed) {
  doomed.push_back(object);
  Transform* t = object->transform();
  for (int i = 0; i < t->childCount(); ++i) DestroyTree(t->GetChild(i)->gameObject(), doomed);
}

void Runtime::TearDown(const std::vector<GameObject*>& objects, Component* single) {
  // Index loops: a callback may add components to a dying object; they go too.
  auto each = [&](auto&& f) {
    if (single) {
      f(*single);
      return;
    }
    for (GameObject* go : objects)
      for (size_t i = 0; i < go->components_.size(); ++i) f(*go->components_[i]);
  };
  each([&](Component& c) {
    if (c.enabledCalled_) {
      c.enabledCalled_ = false;
      Guard([&] { c.OnDisable(); });
    }
  });
  if (single) single->gameObject_->InvalidateLookups();
  for (GameObject* go : objects) go->InvalidateLookups();
  each([&](Component& c) {
    c.destroyQueued_ = true;
    if (c.awoken_) Guard([&] { c.OnDestroy(); });
  });
}

void Runtime::Unlist(Component& c) {
  if (!(c.callbacks_ & Callbacks::kBehaviour)) return;
  auto* b = static_cast<Behaviour*>(&c);
  routines_.StopAll(b);
  RefreshAwake(*b);  // destroyQueued_ is set: it leaves
  for (DispatchList* list : {&updates_, &fixedUpdates_, &lateUpdates_, &pauses_, &quits_}) {
    if (!(c.callbacks_ & list->callback)) continue;
    // A null in its place: passes in progress keep their positions.
    auto it = std::find(list->items.begin(), list->items.end(), b);
    if (it == list->items.end()) continue;
    *it = nullptr;
    list->holes = true;
  }
}

void Runtime::DestroyImmediate(GameObject* object) {
  if (!object || !object->IsAlive() || object->destroyQueued_) return;
  std::vector<GameObject*> doomed;
  DestroyTree(object, doomed);
  for (GameObject* go : doomed) go->destroyQueued_ = true;
  Transform::TreeChanged(object->transform());
  TearDown(doomed, nullptr);
  object->transform()->DetachFromParent();
  // An OnDestroy may have moved a doomed child under a living parent (an effect going back
  // to its pool): it still goes, so that parent must not keep it.
  for (GameObject* go : doomed) {
    Transform* parent = go->transform()->parent();
    if (go != object && parent && !parent->gameObject()->destroyQueued_) go->transform()->DetachFromParent();
  }
  for (GameObject* go : doomed) {
    for (auto& c : go->components_) {
      Unlist(*c);
      c->MarkDead();
    }
    go->MarkDead();
  }
  objectsDirty_ = true;
}

void Runtime::CompactObjects() {
  for (DispatchList* list : {&updates_, &fixedUpdates_, &lateUpdates_, &pauses_, &quits_}) Compact(*list);
  if (objectsDirty_) {
    // Children are detached from their dead parents' lists when the whole tree goes.
    std::erase_if(objects_, [](const auto& o) { return !o->IsAlive(); });
    objectsDirty_ = false;
  }
}

size_t Runtime::liveObjectCount() const {
  size_t n = 0;
  for (auto& o : objects_)
    if (o->IsAlive() && o->IsLive()) ++n;
  return n;
}

std::uint64_t Runtime::StateHash() const {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  };
  auto mixFloat = [&](float v) {
    // Quantised so that -0 and +0, and the last bits of noise-free runs, agree.
    long long q = std::llround(static_cast<double>(v) * 10000.0);
    mix(&q, sizeof q);
  };
  for (auto& o : objects_) {
    if (!o->IsAlive() || !o->IsLive()) continue;
    mix(o->name().data(), o->name().size());
    bool active = o->activeSelf();
    mix(&active, sizeof active);
    Vector3 p = o->transform()->localPosition();
    mixFloat(p.x);
    mixFloat(p.y);
    mixFloat(o->transform()->localEulerZ());
    Vector3 s = o->transform()->localScale();
    mixFloat(s.x);
    mixFloat(s.y);
  }
  return h;
}

void Runtime::SendApplicationPause(bool paused) {
  ForEachListed(pauses_, [&](Behaviour& b) {
    if (b.IsAlive() && b.isActiveAndEnabled()) Guard([&] { b.OnApplicationPause(paused); });
  });
}

void Runtime::SendApplicationQuit() {
  ForEachListed(quits_, [&](Behaviour& b) {
    if (b.IsAlive() && b.awoken_) Guard([&] { b.OnApplicationQuit(); });
  });
}

}  // namespace Engine
