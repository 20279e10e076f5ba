/*
 * Counts overlapping contacts and raises an event only when the count leaves 0 or returns to it.
 */
#include "vehicle/ContactCounter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "framework/SceneEventMethods.h"

namespace GameCode {

REGISTER_COMPONENT(ContactCounter, "GameCode.ContactCounter");
REGISTER_EVENT_METHOD(ContactCounter, "GameCode.ContactCounter", Enter);
REGISTER_EVENT_METHOD(ContactCounter, "GameCode.ContactCounter", Exit);

void ContactCounter::Enter() {
  // Two begins and one end leave the count at 1 with no exit event; the second end raises it.
  if (++_count == 1) _onFirstEnter.Invoke();
}

void ContactCounter::Exit() {
  if (_count == 0) return;  // an end without its begin (a contact that began elsewhere)
  if (--_count == 0) _onLastExit.Invoke();
}

void ContactCounter::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_onFirstEnter", _onFirstEnter)("_onLastExit", _onLastExit);
}

}  // namespace GameCode
