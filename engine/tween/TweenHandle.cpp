/*
 * Forwards each call to the tween named by a stored slot index and serial. The pair is resolved
 * afresh through get() every time, so no Tween pointer is held between calls, and a call whose
 * tween has ended falls through without effect.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

TweenHandle::TweenHandle(const Tween& tween) : index_(tween.index_), serial_(tween.serial_) {}

Tween* TweenHandle::get() const {
  // Serial 0 is the empty handle; the manager numbers tweens from 1.
  if (serial_ == 0) return nullptr;
  // Looked up through the live manager, so a handle from before a reset reads as empty.
  auto* manager = Runtime::Get().FindSubsystem<TweenManager>();
  return manager ? manager->Resolve(index_, serial_) : nullptr;
}

bool TweenHandle::IsPlaying() const {
  Tween* t = get();
  return t && t->IsPlaying();
}

void TweenHandle::Kill(bool complete) {
  if (Tween* t = get()) t->Kill(complete);
}

void TweenHandle::Complete() {
  if (Tween* t = get()) t->Complete();
}

void TweenHandle::Pause() {
  if (Tween* t = get()) t->Pause();
}

void TweenHandle::Play() {
  if (Tween* t = get()) t->Play();
}

void TweenHandle::Restart() {
  if (Tween* t = get()) t->Restart();
}

void TweenHandle::Goto(float seconds, bool andPlay) {
  if (Tween* t = get()) t->Goto(seconds, andPlay);
}

}  // namespace Engine
