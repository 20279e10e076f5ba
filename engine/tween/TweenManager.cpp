/*
 * Keeps tweens in pooled slots and steps the top-level ones once a frame. A new tween takes a free
 * slot and a fresh serial and waits in incoming_; LateFrame admits it to running_, advances it,
 * then sweeps killed ones back to the free lists. A slot keeps its index for good, so the serial
 * is what tells its present user from earlier ones.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {

TweenManager::TweenManager() {
  running_.reserve(256);
  incoming_.reserve(64);
  doomed_.reserve(64);
}

TweenManager::~TweenManager() = default;

// Reuses the slot freed last, or appends one. The static_cast relies on each free list holding
// slots of a single type, which is why Recycle keeps sequences and plain tweens apart.
template <class T>
T& TweenManager::Take(std::vector<std::uint32_t>& freeList) {
  T* tween;
  if (!freeList.empty()) {
    tween = static_cast<T*>(slots_[freeList.back()].get());
    freeList.pop_back();
  } else {
    auto owned = std::unique_ptr<T>(new T());
    tween = owned.get();
    // The index is the slot count before the push: with 3 slots in place the new tween gets 3.
    tween->index_ = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(std::move(owned));
  }
  tween->serial_ = nextSerial_++;
  incoming_.push_back(tween);
  return *tween;
}

Tween& TweenManager::NewTween() { return Take<Tween>(freeTweens_); }

Sequence& TweenManager::NewSequence() { return Take<Sequence>(freeSequences_); }

void TweenManager::Recycle(Tween* tween) {
  if (auto* sequence = dynamic_cast<Sequence*>(tween)) {
    // AdmitNewTweens leaves parented tweens out of running_, so they return to the pool here,
    // through their sequence, nested ones by recursion.
    for (auto& entry : sequence->entries_)
      if (entry.tween) Recycle(entry.tween);
    sequence->Clear();
    sequence->serial_ = 0;
    freeSequences_.push_back(sequence->index_);
  } else {
    tween->Clear();
    tween->serial_ = 0;
    freeTweens_.push_back(tween->index_);
  }
}

void TweenManager::AdmitNewTweens() {
  doomed_.clear();
  for (Tween* t : incoming_) {
    if (t->parent_) continue;  // its sequence drives it
    if (t->killed_) {
      doomed_.push_back(t);
      continue;
    }
    t->listedRunning_ = true;
    running_.push_back(t);
  }
  incoming_.clear();
  // Recycling waits until incoming_ is empty, so no tween is on a free list while still listed
  // there.
  for (Tween* t : doomed_) Recycle(t);
}

void TweenManager::LateFrame() {
  AdmitNewTweens();
  const double scaled = Time::deltaTime();
  const double real = Time::unscaledDeltaTime();
  Runtime& runtime = Runtime::Get();
  // Callbacks may make tweens (they go to incoming_) or kill any tween (it is only
  // marked), so the list stays as it is while it is walked.
  const size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* t = running_[i];
    if (t->killed_ || t->paused_) continue;
    bool stepped = false;
    runtime.Guard([&] {
      t->Advance(t->unscaled_ ? real : scaled);
      stepped = true;
    });
    // A getter or setter that throws would throw every frame: drop the tween.
    if (!stepped) t->KillSilently();
  }
  // The list is whole again before any callback object is released.
  doomed_.clear();
  // Compacts in place and keeps the order: for A, killed B, C, the C moves to position 1 and the
  // list shrinks to 2.
  size_t kept = 0;
  for (Tween* t : running_) {
    if (t->killed_) {
      doomed_.push_back(t);
    } else {
      running_[kept++] = t;
    }
  }
  running_.resize(kept);
  for (Tween* t : doomed_) Recycle(t);
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  int killed = 0;
  // Tweens that the kills' callbacks make are new and are spared.
  for (auto* list : {&running_, &incoming_}) {
    // Indexing, unlike iterators, still works when a callback appends to incoming_ and the vector
    // reallocates.
    const size_t count = list->size();
    for (size_t i = 0; i < count; ++i) {
      Tween* t = (*list)[i];
      if (t->killed_ || t->parent_ || !t->Targets(target)) continue;
      ++killed;
      t->Kill(complete);
    }
  }
  return killed;
}

int TweenManager::KillAll(bool complete) {
  int killed = 0;
  for (auto* list : {&running_, &incoming_}) {
    const size_t count = list->size();
    for (size_t i = 0; i < count; ++i) {
      Tween* t = (*list)[i];
      if (t->killed_ || t->parent_) continue;
      ++killed;
      t->Kill(complete);
    }
  }
  return killed;
}

bool TweenManager::IsTweening(const Object* target) const {
  if (!target) return false;
  for (const auto* list : {&running_, &incoming_})
    for (const Tween* t : *list)
      if (!t->killed_ && !t->parent_ && t->Targets(target)) return true;
  return false;
}

int TweenManager::TotalPlaying() const {
  int playing = 0;
  for (const auto* list : {&running_, &incoming_})
    for (const Tween* t : *list)
      if (!t->killed_ && !t->paused_ && !t->parent_) ++playing;
  return playing;
}

Tween* TweenManager::Resolve(std::uint32_t index, std::uint64_t serial) const {
  if (index >= slots_.size()) return nullptr;
  Tween* t = slots_[index].get();
  // A killed tween keeps its serial until it is recycled, so a matching serial is not enough and
  // IsActive is asked too.
  return t->serial_ == serial && t->IsActive() ? t : nullptr;
}

// The multiplier is odd, so seeds repeat only after the 64-bit counter wraps.
std::uint64_t TweenManager::NextSeed() { return ++seedCounter_ * 0x9E3779B97F4A7C15ull; }

}  // namespace Engine
